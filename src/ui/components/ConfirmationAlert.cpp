#include "ui/components/ConfirmationAlert.h"

#include "engine/Localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

namespace {
// The button box orders buttons by role after the style's convention, which on some desktops puts the
// action before "Cancel". This layout keeps them in the order they were added here.
class CancelFirstLayout : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::AndroidLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

namespace ConfirmationAlert {

QMessageBox* make(QWidget* parent, const QString& title, const QString& message, const QString& action,
                  bool destructive)
{
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("confirmationAlert"));
    box->setIcon(destructive ? QMessageBox::Warning : QMessageBox::Question);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    // Room for the message on a few lines rather than a tall narrow column; every confirmation has the
    // same width.
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        text->setMinimumWidth(360);
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        auto* layout = new CancelFirstLayout;
        layout->setParent(buttons);
        buttons->setStyle(layout);
    }
    QPushButton* cancel = box->addButton(L::tr(QStringLiteral("取消")), QMessageBox::RejectRole);
    QPushButton* confirm =
        box->addButton(action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    confirm->setObjectName(QStringLiteral("confirmButton"));
    box->setEscapeButton(cancel);
    // Return must not run a destructive action by accident.
    box->setDefaultButton(destructive ? cancel : confirm);
    return box;
}

bool ask(QWidget* anchor, const QString& title, const QString& message, const QString& action,
         bool destructive)
{
    QPointer<QMessageBox> box =
        make(anchor ? anchor->window() : nullptr, title, message, action, destructive);
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirmButton"));
    box->exec();
    if (!box)
        return false; // the window went away with the box: nothing was confirmed
    const bool confirmed = box->clickedButton() == confirm;
    delete box;
    return confirmed;
}

} // namespace ConfirmationAlert
