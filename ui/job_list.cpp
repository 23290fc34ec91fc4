// The job list's selection and what it enables. The list view holds the
// real selection; selectedIndex is read back from it after every change,
// so a click and a program's choice take the same road. The buttons and
// the Jobs menu follow the selected entry and the print engine's current
// job.
#include "ui/job_list.h"

#include <initializer_list>

#include "core/libraries.h"
#include "jobs/selection.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "ui/job_row.h"
#include "ui/main_window.h"

namespace {

// Main process only: whether the labels are detached, and the first row
// shown when they were.
bool listDetached = false;
ULONG detachedTop = 0;

// The Jobs menu's items by position.
constexpr ULONG kJobsMenu = 1;
constexpr ULONG kRenameItem = 2;
constexpr ULONG kSaveAsItem = 3;
constexpr ULONG kDuplicateItem = 4;
constexpr ULONG kLockedItem = 5;
constexpr ULONG kRemoveAllItem = 7;

Job* EntryAt(LONG position) {
    Job* job = FirstJob();
    while (job && position-- > 0) job = NextJob(job);
    return job;
}

// A gadget is drawn again only when its state changes: every new job and
// every finished file refreshes the list.
void SetDisabled(Gadget* gadget, bool disabled) {
    if (((gadget->Flags & GFLG_DISABLED) != 0) == disabled) return;
    IGadTools->GT_SetGadgetAttrs(gadget, mainWindow, nullptr, GA_Disabled, disabled ? TRUE : FALSE, TAG_DONE);
}

void UpdateButtons() {
    SetDisabled(upButton, !JobMayMoveUp(selectedJob));
    SetDisabled(downButton, !JobMayMoveDown(selectedJob));
    SetDisabled(stopButton, !currentJob);
    ULONG shown = 0;
    IGadTools->GT_GetGadgetAttrs(stateCycle, mainWindow, nullptr, GTCY_Active, &shown, TAG_DONE);
    ULONG active = selectedJob->active ? 1 : 0;
    if (shown != active) IGadTools->GT_SetGadgetAttrs(stateCycle, mainWindow, nullptr, GTCY_Active, active, TAG_DONE);
}

void SetItemFlag(ULONG item, UWORD flag, bool on) {
    MenuItem* entry = IIntuition->ItemAddress(menuStrip, FULLMENUNUM(kJobsMenu, item, NOSUB));
    if (!entry) return;
    if (on)
        entry->Flags |= flag;
    else
        entry->Flags &= ~flag;
}

void SetItem(ULONG item, bool enabled) {
    SetItemFlag(item, ITEMENABLED, enabled);
}

void SetLockedItem(bool enabled, bool checked) {
    SetItem(kLockedItem, enabled);
    SetItemFlag(kLockedItem, CHECKED, checked);
}

void UpdateJobsMenu() {
    SetLockedItem(false, false);
    if (EntryCount() == 1) {
        for (ULONG item : {kRenameItem, kSaveAsItem, kDuplicateItem, kRemoveAllItem}) SetItem(item, false);
        return;
    }
    SetItem(kRemoveAllItem, true);
    if (selectedJob != nextJobMarker) SetLockedItem(true, selectedJob->locked != 0);
    SetItem(kSaveAsItem, selectedJob->size != 0);
    SetItem(kRenameItem, JobMayBeRenamed(selectedJob));
    SetItem(kDuplicateItem, JobMayBeDuplicated(selectedJob));
}

}  // namespace

void DetachJobList() {
    if (!jobListView || listDetached) return;
    IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Top, &detachedTop, TAG_DONE);
    // Without the window the gadget is not drawn: the rows stay as they
    // were shown until the list comes back.
    IGadTools->GT_SetGadgetAttrs(jobListView, nullptr, nullptr, GTLV_Labels, ~static_cast<uintptr_t>(0), TAG_DONE);
    listDetached = true;
}

void RefreshJobList(BOOL attach) {
    if (!jobListView) {
        listDetached = false;
        return;
    }
    if (highlightedJob != currentJob) DetachJobList();
    if (listDetached) highlightedJob = currentJob;
    // An index past the list (its last entries went) selects the last
    // entry: the one nearest to where the selection was.
    LONG count = EntryCount();
    if (selectedIndex >= count) selectedIndex = count - 1;
    if (selectedIndex < 0) selectedIndex = 0;
    // One call, so that the list is drawn once; without attach the labels
    // tag is skipped.
    IGadTools->GT_SetGadgetAttrs(jobListView, mainWindow, nullptr, attach || listDetached ? GTLV_Labels : TAG_IGNORE,
                                 &JobList, listDetached ? GTLV_Top : TAG_IGNORE, detachedTop, GTLV_Selected,
                                 selectedIndex, GTLV_MakeVisible, selectedIndex, TAG_DONE);
    listDetached = false;
    selectedIndex = -1;
    UpdateSelection();
}

void UpdateSelection() {
    ULONG selected = ~0U;
    IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Selected, &selected, TAG_DONE);
    LONG position = static_cast<LONG>(selected);
    if (position == selectedIndex) return;
    selectedIndex = position;
    selectedJob = EntryAt(selectedIndex);
    UpdateButtons();
    if (!mainWindow || !menuStrip) return;
    IIntuition->ClearMenuStrip(mainWindow);
    UpdateJobsMenu();
    IIntuition->ResetMenuStrip(mainWindow, menuStrip);
}
