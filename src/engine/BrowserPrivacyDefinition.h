#pragma once

#include "engine/Models.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

// The browsers whose traces the privacy module lists. Texts are translated when the table is built.
namespace CleanerService {

struct PrivacyCategory
{
    QString title;
    QString description;
    std::vector<std::filesystem::path> urls; // candidates in display order; any may be missing
    CleanupRisk risk;
};

struct BrowserPrivacyDefinition
{
    QString name;
    QStringList processNames; // exact process names that mean the browser is running
    QString symbol;
    Tint tint;
    std::vector<PrivacyCategory> categories; // History, Downloads, Cookie, Cache, Local Storage
};

std::vector<BrowserPrivacyDefinition> browserPrivacyDefinitions();
BrowserPrivacyDefinition chromiumPrivacyDefinition(const QString& name, const QStringList& processNames,
                                                   const QString& symbol, Tint tint,
                                                   const std::filesystem::path& profile,
                                                   const std::filesystem::path& cache);

} // namespace CleanerService
