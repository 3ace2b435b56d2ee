#include "ui/components/ModuleStyle.h"

QString symbol(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return QStringLiteral("sparkles");
    case CleanerModule::systemJunk:
        return QStringLiteral("shippingbox");
    case CleanerModule::largeFiles:
        return QStringLiteral("doc.zipper");
    case CleanerModule::privacy:
        return QStringLiteral("hand.raised");
    case CleanerModule::appUninstaller:
        return QStringLiteral("app.badge");
    case CleanerModule::performance:
        return QStringLiteral("power");
    case CleanerModule::memoryOptimization:
        return QStringLiteral("memorychip");
    case CleanerModule::trash:
        return QStringLiteral("trash");
    }
    return QStringLiteral("sparkles");
}

Tint tint(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return Tint::cyan;
    case CleanerModule::systemJunk:
        return Tint::teal;
    case CleanerModule::largeFiles:
        return Tint::indigo;
    case CleanerModule::privacy:
        return Tint::pink;
    case CleanerModule::appUninstaller:
        return Tint::orange;
    case CleanerModule::performance:
        return Tint::green;
    case CleanerModule::memoryOptimization:
        return Tint::mint;
    case CleanerModule::trash:
        return Tint::red;
    }
    return Tint::cyan;
}
