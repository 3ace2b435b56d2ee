#pragma once

#include "engine/Models.h"

#include <QAbstractButton>

class FileCandidateRow;

// One of the largest files as a flat button: the whole row is the click target, and a click shows the file
// in the file manager. Nothing else changes.
class FileCandidateButton : public QAbstractButton
{
    Q_OBJECT
public:
    FileCandidateButton(FileCandidate file, QWidget* parent = nullptr);

    const FileCandidate& file() const { return file_; }
    // Another file on the same button.
    void setFile(FileCandidate file);

protected:
    // The row draws the file; the button draws only the focus mark.
    void paintEvent(QPaintEvent*) override;

private:
    // The file's name and place for assistive tools.
    void describe();

    FileCandidate file_;
    FileCandidateRow* row_;
};
