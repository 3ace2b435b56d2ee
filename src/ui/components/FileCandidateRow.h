#pragma once

#include "engine/Models.h"

#include <QWidget>

class ElidedLabel;
class IconTile;
class QLabel;

// One line for one of the largest files of a scan: icon tile, name, folder and modification text, size.
// It only shows; a click on it goes to the button it stands in.
class FileCandidateRow : public QWidget
{
    Q_OBJECT
public:
    explicit FileCandidateRow(const FileCandidate& file, QWidget* parent = nullptr);

    // Another file in the same line.
    void setFile(const FileCandidate& file);

private:
    IconTile* tile_;
    ElidedLabel* name_;
    ElidedLabel* detail_;
    QLabel* size_;
};
