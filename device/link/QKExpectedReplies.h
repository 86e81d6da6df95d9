#pragma once
// The reply codes each request code accepts. A request code not listed
// accepts no reply at all.

#include <QtGlobal>

// Request code "none waiting".
constexpr quint8 NoPendingRequest = 255;

bool IsExpectedReplyCode(quint8 Request, quint8 Reply);
