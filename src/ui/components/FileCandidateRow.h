#pragma once

#include "engine/Models.h"

#include <QWidget>

// One line for one of the largest files of a scan: icon tile, name, folder and modification text, size.
// It only shows; a click on it goes to the button it stands in.
class FileCandidateRow : public QWidget
{
    Q_OBJECT
public:
    explicit FileCandidateRow(const FileCandidate& file, QWidget* parent = nullptr);
};
