// Semaphores (nesting, exclusion, hand-over in order) and exec lists.
#include <atomic>
#include <vector>

#include "support/booted_platform.h"

namespace {

class Semaphores : public BootedPlatform {};

TEST_F(Semaphores, NestableByTheOwnerOnly) {
    SignalSemaphore semaphore;
    IExec->InitSemaphore(&semaphore);
    IExec->ObtainSemaphore(&semaphore);
    // The owner does not block itself: its attempt succeeds and only raises the nest count to 2.
    EXPECT_TRUE(IExec->AttemptSemaphore(&semaphore));
    EXPECT_EQ(semaphore.ss_NestCount, 2);

    // Starts at -1, so a task that never ran cannot be mistaken for a refused attempt, which is 0.
    std::atomic<int> attempt{-1};
    Task* me = IExec->FindTask(nullptr);
    Task* other = Start("other", [&] {
        // The semaphore is still held twice by the test task, so this must fail at once and not
        // wait.
        attempt = IExec->AttemptSemaphore(&semaphore) ? 1 : 0;
        IExec->Signal(me, SIGBREAKF_CTRL_D);
    });
    ASSERT_NE(other, nullptr);
    IExec->Wait(SIGBREAKF_CTRL_D);
    EXPECT_EQ(attempt, 0);
    // Each successful obtain or attempt needs its own release; the owner is cleared only when the
    // count is back to zero.
    IExec->ReleaseSemaphore(&semaphore);
    IExec->ReleaseSemaphore(&semaphore);
    EXPECT_EQ(semaphore.ss_Owner, nullptr);
    while (IExec->FindTask("other")) ClockDelay(1000);
}

// Eight tasks increment a plain counter under the semaphore; none of the
// increments is lost.
TEST_F(Semaphores, ExcludeUnderContention) {
    SignalSemaphore semaphore;
    IExec->InitSemaphore(&semaphore);
    // Not atomic, so two tasks inside the guarded section at once could overwrite each other's
    // increment.
    long counter = 0;
    std::atomic<int> done{0};
    Task* me = IExec->FindTask(nullptr);
    for (int t = 0; t < 8; ++t) {
        ASSERT_NE(Start("incrementer",
                        [&] {
                            for (int i = 0; i < 5000; ++i) {
                                IExec->ObtainSemaphore(&semaphore);
                                // The second obtain nests, so the first release below must leave
                                // the semaphore held. If it let go too early, the counter could
                                // suffer.
                                IExec->ObtainSemaphore(&semaphore);
                                counter = counter + 1;
                                IExec->ReleaseSemaphore(&semaphore);
                                IExec->ReleaseSemaphore(&semaphore);
                            }
                            // Raised before the signal, so the waiting task can rely on the count
                            // even when several signals merge into one.
                            done++;
                            IExec->Signal(me, SIGBREAKF_CTRL_D);
                        }),
                  nullptr);
    }
    while (done < 8) IExec->Wait(SIGBREAKF_CTRL_D);
    EXPECT_EQ(counter, 8 * 5000);
    while (IExec->FindTask("incrementer")) ClockDelay(1000);
}

class Lists : public BootedPlatform {};

// Collects the names from head to tail. The walk stops at the list's end marker, whose ln_Succ is
// null, so an empty list gives an empty vector. Every node needs a name, because a std::string
// cannot be built from null.
std::vector<std::string> Names(List* list) {
    std::vector<std::string> names;
    for (Node* n = list->lh_Head; n->ln_Succ; n = n->ln_Succ) names.push_back(n->ln_Name);
    return names;
}

TEST_F(Lists, OperationsKeepTheOrder) {
    List list;
    IExec->NewList(&list);
    EXPECT_TRUE(IsListEmpty(&list));
    // Removing from either end of an empty list gives null and leaves the list usable.
    EXPECT_EQ(IExec->RemHead(&list), nullptr);
    EXPECT_EQ(IExec->RemTail(&list), nullptr);

    Node a{}, b{}, c{}, d{}, e{};
    a.ln_Name = const_cast<char*>("a");
    b.ln_Name = const_cast<char*>("b");
    c.ln_Name = const_cast<char*>("c");
    d.ln_Name = const_cast<char*>("d");
    e.ln_Name = const_cast<char*>("e");
    // The list grows as b, then a b, then a b d, then a b c d, and at last e a b c d.
    IExec->AddTail(&list, &b);
    IExec->AddHead(&list, &a);
    IExec->AddTail(&list, &d);
    IExec->Insert(&list, &c, &b);
    IExec->Insert(&list, &e, nullptr);  // no predecessor: at the head
    EXPECT_EQ(Names(&list), (std::vector<std::string>{"e", "a", "b", "c", "d"}));
    EXPECT_EQ(IExec->FindName(&list, "c"), &c);
    // Names are matched with their case.
    EXPECT_EQ(IExec->FindName(&list, "C"), nullptr);
    EXPECT_EQ(IExec->RemHead(&list), &e);
    EXPECT_EQ(IExec->RemTail(&list), &d);
    // Remove needs only the node, since its neighbours are reached through its own links.
    IExec->Remove(&b);
    EXPECT_EQ(Names(&list), (std::vector<std::string>{"a", "c"}));
}

TEST_F(Lists, EnqueueSortsByPriorityKeepingArrivalOrder) {
    List list;
    IExec->NewList(&list);
    struct Case {
        const char* name;
        BYTE pri;
    } cases[] = {{"low", -5}, {"mid1", 0}, {"high", 10}, {"mid2", 0}, {"lowest", -128}, {"mid3", 0}};
    Node nodes[6] = {};
    // Nodes of equal priority stay in the order they came: mid1, mid2 and mid3 all have 0 and line
    // up between 10 and -5.
    for (int i = 0; i < 6; ++i) {
        nodes[i].ln_Name = const_cast<char*>(cases[i].name);
        nodes[i].ln_Pri = cases[i].pri;
        IExec->Enqueue(&list, &nodes[i]);
    }
    EXPECT_EQ(Names(&list), (std::vector<std::string>{"high", "mid1", "mid2", "mid3", "low", "lowest"}));
    // FindName continues after a node of the list.
    nodes[1].ln_Name = const_cast<char*>("twin");
    // Nodes 1 and 3 are renamed in place, which does not move them: node 1 still comes before node
    // 3.
    nodes[3].ln_Name = const_cast<char*>("twin");
    Node* first = IExec->FindName(&list, "twin");
    EXPECT_EQ(first, &nodes[1]);
    // The cast works because a node's successor lies where a list keeps its head pointer, so the
    // search begins with the node after first.
    EXPECT_EQ(IExec->FindName(reinterpret_cast<List*>(first), "twin"), &nodes[3]);
}

}  // namespace
