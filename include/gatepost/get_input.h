/// @file
/// GetInput: one answer from the caller and the sysop together. While it waits it keeps the
/// status clock, the caller's time limit, the keyboard time-out and the carrier, and serves the
/// sysop's hot keys.
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

/// Reads one answer from the caller and the sysop together into InputText. maxLen > 0 ends the
/// input at that many characters; timeout (seconds, sign ignored) ends it with "-1"; fg/bg are
/// the echo colours. Does not return when the call ends meanwhile.
void GetInput(int maxLen, long timeout, int fg, int bg);

/// Reads one of keys (upper-case letters or other characters, matched whatever the case typed)
/// into InputText as GetInput with a maximum length of 1 does; every other key of the caller or
/// the sysop is passed over without an echo, while the sysop's hot keys act as always. A
/// time-out leaves "-1".
void GetKeyAmong(std::string_view keys, long timeout, int fg, int bg);

/// KeyCode of a key: the little-endian value of its first two bytes, padded with zeros.
void SetKeyCode(const std::string& key);

/// Drops the keys typed before a door asks: every byte the caller has sent so far, and the
/// sysop's ordinary keys (the sysop's hot keys stay to be served).
void DropTypeAhead();

}  // namespace gatepost
