#include "link/QKExpectedReplies.h"

#include <iterator>

namespace {

struct TExpectedReplyRow
{
    quint8 Requests[2];
    quint8 RequestCount;
    quint8 Replies[2];
    quint8 ReplyCount;
};

constexpr TExpectedReplyRow ExpectedReplies[] = {
    {{0}, 1, {1, 3}, 2},     {{2, 22}, 2, {3}, 1},      {{4, 129}, 2, {5}, 1}, {{6}, 1, {5, 7}, 2},
    {{7, 20}, 2, {8}, 1},    {{8}, 1, {9}, 1},          {{9, 11}, 2, {10}, 1}, {{12}, 1, {13}, 1},
    {{14}, 1, {15}, 1},      {{16}, 1, {17}, 1},        {{18}, 1, {21}, 1},    {{23, 25}, 2, {24}, 1},
    {{128}, 1, {5, 129}, 2}, {{130}, 1, {129, 131}, 2}, {{131}, 1, {132}, 1},  {{132}, 1, {133}, 1},
    {{133}, 1, {134}, 1},    {{134}, 1, {135}, 1},      {{135}, 1, {136}, 1},  {{136}, 1, {137}, 1},
    {{138}, 1, {139}, 1},
};

bool Contains(const quint8* Codes, int Count, quint8 Code)
{
    for (int I = 0; I < Count; ++I)
        if (Codes[I] == Code)
            return true;
    return false;
}

} // namespace

bool IsExpectedReplyCode(quint8 Request, quint8 Reply)
{
    for (const TExpectedReplyRow& Row : ExpectedReplies)
        if (Contains(Row.Requests, Row.RequestCount, Request))
            return Contains(Row.Replies, Row.ReplyCount, Reply);
    return false;
}
