#pragma once

#include "engine/Models.h"

#include <QWidget>
#include <functional>
#include <vector>

class ElidedLabel;
class QBoxLayout;

// The cyan hint strip naming the locations the scans cannot read, with a button to the Full Disk Access
// settings. The caller shows it only while the list is not empty.
class PermissionInlineWarning : public QWidget
{
    Q_OBJECT
public:
    PermissionInlineWarning(const std::vector<PermissionHint>& limitations,
                            std::function<void()> onOpenSettings, QWidget* parent = nullptr);

    // The hint sentence in the current language: the titles in list order, joined by the language's
    // separator.
    static QString hintText(const std::vector<PermissionHint>& limitations);
    // Names other locations in the same strip; its button stays.
    void setLimitations(const std::vector<PermissionHint>& limitations);
    // Keeps a panel's warning in step with the limitations: none while there are none, then one made at
    // `index` of the layout and kept, the same widget, while there are any.
    static void keepInStep(PermissionInlineWarning*& warning, const std::vector<PermissionHint>& limitations,
                           const std::function<void()>& onOpenSettings, QBoxLayout* layout, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* hint_;
};
