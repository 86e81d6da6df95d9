#pragma once
// Results of one instrument command (SendCommand). 1 is success; the others
// are the command error codes.

constexpr int trSuccess = 1;
constexpr int trChecksumError = 2;   // a complete frame whose CHK does not match
constexpr int trUnexpectedReply = 3; // a checked frame the pending request does not accept
constexpr int trFramingError = 4;    // frames that cannot be told apart, or a frame too short
constexpr int trTimeout = 5;         // no reply within the time-out, or no link to send on
