#pragma once

#include <QLayout>
#include <QWidget>
#include <functional>
#include <vector>

// The widgets of a type inside a widget (those `accept` takes, when given), in the order its layouts place
// them, through nested layouts and the layouts of the other widgets they hold. It reads the layouts, not the
// geometry, so it also works before the widget has been shown; it does not look inside the widgets it finds.
template <typename T>
std::vector<T*> inLayoutOrder(const QWidget& widget, const std::function<bool(const T*)>& accept = {})
{
    std::vector<T*> found;
    const std::function<void(const QLayout*)> walk = [&](const QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* child = item->widget()) {
                auto* typed = dynamic_cast<T*>(child);
                if (typed && (!accept || accept(typed)))
                    found.push_back(typed);
                else if (child->layout())
                    walk(child->layout());
            } else if (item->layout()) {
                walk(item->layout());
            }
        }
    };
    if (widget.layout())
        walk(widget.layout());
    return found;
}
