#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

// A read-only part of a page (figures, texts, small cards) that follows the values it shows: its content
// is made by `make` and made again from the event loop after any signal it watches, so a burst of changes
// costs one remake. While the section is hidden (its page is not shown) it only notes the change and
// remakes when shown. Parts holding controls the user works with update their own widgets instead.
class LiveSection final : public QWidget
{
    Q_OBJECT
public:
    LiveSection(std::function<QWidget*(QWidget* parent)> make, QWidget* parent);

    template <typename Sender, typename Signal> LiveSection* watch(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &LiveSection::changed);
        return this;
    }

    QWidget* content() const { return content_; }
    // Makes the content again now.
    void remake();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void changed();

    std::function<QWidget*(QWidget*)> make_;
    QWidget* content_ = nullptr;
    QTimer pending_;
    bool stale_ = false;
};
