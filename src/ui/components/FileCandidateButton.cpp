#include "ui/components/FileCandidateButton.h"

#include "ui/components/FileCandidateRow.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QHBoxLayout>
#include <QPainter>

FileCandidateButton::FileCandidateButton(FileCandidate file, QWidget* parent)
    : QAbstractButton(parent), file_(std::move(file))
{
    setObjectName(QStringLiteral("fileCandidateButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString());
    // A button's own policy would make the full name's width its minimum; the row's texts shorten.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    row_ = new FileCandidateRow(file_, this);
    // The row only draws; every click lands on the button.
    row_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(row_);
    connect(this, &QAbstractButton::clicked, this, [this] { Workspace::reveal(file_.url); });
    describe();
}

void FileCandidateButton::describe()
{
    setAccessibleName(file_.name);
    setAccessibleDescription(file_.location + QStringLiteral(", ") + file_.size);
}

void FileCandidateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintFocusRing(painter, *this, rect(), 8);
}

void FileCandidateButton::setFile(FileCandidate file)
{
    file_ = std::move(file);
    row_->setFile(file_);
    describe();
}
