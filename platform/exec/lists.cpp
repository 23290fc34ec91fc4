// Exec lists: doubly linked, with head and tail nodes folded into the list
// header so that no operation needs a special case for the ends.
#include <cstring>

#include "exec/exec_calls.h"

namespace exec {

void NewList(List* list) {
    list->lh_Head = reinterpret_cast<Node*>(&list->lh_Tail);
    list->lh_Tail = nullptr;
    list->lh_TailPred = reinterpret_cast<Node*>(&list->lh_Head);
}

void AddHead(List* list, Node* node) {
    Node* first = list->lh_Head;
    node->ln_Succ = first;
    node->ln_Pred = reinterpret_cast<Node*>(&list->lh_Head);
    first->ln_Pred = node;
    list->lh_Head = node;
}

void AddTail(List* list, Node* node) {
    Node* last = list->lh_TailPred;
    node->ln_Succ = reinterpret_cast<Node*>(&list->lh_Tail);
    node->ln_Pred = last;
    last->ln_Succ = node;
    list->lh_TailPred = node;
}

void Remove(Node* node) {
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
}

Node* RemHead(List* list) {
    Node* first = list->lh_Head;
    if (!first->ln_Succ) return nullptr;
    Remove(first);
    return first;
}

Node* RemTail(List* list) {
    Node* last = list->lh_TailPred;
    if (!last->ln_Pred) return nullptr;
    Remove(last);
    return last;
}

void Insert(List* list, Node* node, Node* pred) {
    if (!pred) {
        AddHead(list, node);
        return;
    }
    node->ln_Succ = pred->ln_Succ;
    node->ln_Pred = pred;
    pred->ln_Succ->ln_Pred = node;
    pred->ln_Succ = node;
}

// Behind every node of the same or higher priority, so equal priorities
// keep their arrival order.
void Enqueue(List* list, Node* node) {
    Node* next = list->lh_Head;
    while (next->ln_Succ && next->ln_Pri >= node->ln_Pri) next = next->ln_Succ;
    Insert(list, node, next->ln_Pred);
}

// `list` may also be a node of a list, to go on searching after it.
Node* FindName(List* list, CONST_STRPTR name) {
    if (!name) return nullptr;
    for (Node* node = reinterpret_cast<Node*>(list)->ln_Succ; node && node->ln_Succ; node = node->ln_Succ) {
        if (node->ln_Name && std::strcmp(node->ln_Name, name) == 0) return node;
    }
    return nullptr;
}

}  // namespace exec
