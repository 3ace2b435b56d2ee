#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QWidget>

class ElidedLabel;
class IconTile;
class PlainIconButton;
class QCheckBox;
class QLabel;

// One line for one target of an item: its own checkbox, icon tile, name and folder, size, file count with
// modification text, and a button that reveals it in the file manager. It has no card of its own. The
// checkbox writes only the target's flag; keeping the item's flag in step is the caller's work (its binding
// sees every write).
class CleanupTargetRow : public QWidget
{
    Q_OBJECT
public:
    CleanupTargetRow(Binding<CleanupTarget> target, bool isEnabled, QWidget* parent = nullptr);

    // The checkbox can be used (the owning item is cleanable).
    void setSelectionEnabled(bool enabled);
    // Shows the target as the binding reads now.
    void refresh();

private:
    Binding<CleanupTarget> target_;
    QCheckBox* checkBox_;
    IconTile* tile_;
    ElidedLabel* name_;
    ElidedLabel* location_;
    QLabel* size_;
    QLabel* count_;
    PlainIconButton* reveal_;
};
