#include "ui/components/FileCandidateButton.h"

#include "ui/components/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// Plain stand-in until the candidate row component is available; the one place that names the row.
QWidget* candidateRow(const FileCandidate& file, QWidget* parent)
{
    auto* label = new QLabel(file.name + QStringLiteral("  ") + file.size, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(38);
    return label;
}
} // namespace

FileCandidateButton::FileCandidateButton(FileCandidate file, QWidget* parent)
    : QAbstractButton(parent), file_(std::move(file))
{
    setObjectName(QStringLiteral("fileCandidateButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* row = candidateRow(file_, this);
    // The row only draws; every click lands on the button.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(row);
    connect(this, &QAbstractButton::clicked, this, [this] { Workspace::reveal(file_.url); });
}
