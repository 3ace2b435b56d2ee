/*
 * Holds the choices made in the main window and tells listeners when one changes. Every setter
 * goes through assign(), which compares, stores and then signals. The signals carry no value, so a
 * listener reads the getter, which already returns the new one. Nothing is saved here: each new
 * object starts from the defaults given at the fields.
 */
#pragma once

#include "engine/Models.h"
#include "ui/components/LargeFileFilters.h"

#include <QObject>

// The main window's own view state; everything else it shows comes from the store.
class WindowState : public QObject
{
    Q_OBJECT
public:
    explicit WindowState(QObject* parent = nullptr) : QObject(parent) {}

    CleanerModule selectedModule() const { return selectedModule_; }
    CleanupFilter selectedFilter() const { return selectedFilter_; }
    LargeFileKindFilter largeFileKind() const { return largeFileKind_; }
    LargeFileAgeFilter largeFileAge() const { return largeFileAge_; }
    bool showingPreview() const { return showingPreview_; }
    bool confirmingClean() const { return confirmingClean_; }

    void setSelectedModule(CleanerModule v)
    {
        assign(selectedModule_, v, &WindowState::selectedModuleChanged);
    }
    void setSelectedFilter(CleanupFilter v)
    {
        assign(selectedFilter_, v, &WindowState::selectedFilterChanged);
    }
    void setLargeFileKind(LargeFileKindFilter v)
    {
        assign(largeFileKind_, v, &WindowState::largeFileFiltersChanged);
    }
    void setLargeFileAge(LargeFileAgeFilter v)
    {
        assign(largeFileAge_, v, &WindowState::largeFileFiltersChanged);
    }
    void setShowingPreview(bool v) { assign(showingPreview_, v, &WindowState::showingPreviewChanged); }
    void setConfirmingClean(bool v) { assign(confirmingClean_, v, &WindowState::confirmingCleanChanged); }

signals:
    void selectedModuleChanged();
    void selectedFilterChanged();
    // Shared by the kind and the age filter, so a listener has to read both.
    void largeFileFiltersChanged();
    void showingPreviewChanged();
    void confirmingCleanChanged();

private:
    // Announces only a change.
    template <typename T> void assign(T& field, T value, void (WindowState::*signal)())
    {
        // Setting the current value again is silent, which also ends a loop where a listener
        // writes back what it has just read.
        if (field == value)
            return;
        // Stored before the signal goes out; with the order reversed, directly connected slots
        // would read the old value.
        field = value;
        emit(this->*signal)();
    }

    CleanerModule selectedModule_ = CleanerModule::smartScan;
    CleanupFilter selectedFilter_ = CleanupFilter::all;
    LargeFileKindFilter largeFileKind_ = LargeFileKindFilter::all;
    LargeFileAgeFilter largeFileAge_ = LargeFileAgeFilter::all;
    bool showingPreview_ = false;
    bool confirmingClean_ = false;
};
