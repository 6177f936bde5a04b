/// @file
/// The sysop's status bar and hot-key legend on rows 24..25 of the local screen.
#pragma once

namespace gatepost {

/// StatusLine mode: the whole layout.
inline constexpr int kStatusFull = 1;
/// StatusLine mode: the clock fields only.
inline constexpr int kStatusClock = 2;

/// Brings the time fields up to date and draws the sysop's status rows 24..25: mode 1 the whole
/// layout, mode 2 the clock fields only. A shown help legend is replaced (mode becomes 1).
void StatusLine(int& mode);
/// The same, for a value that need not be written back.
void StatusLine(const int& mode);

/// Blanks the status rows 24..25 in black on light grey and gives the text its window, rows
/// 1..23, back in plain colour with the cursor at the top left. The caller draws the bar after.
void BlankStatusRows();

/// Shows the legend of the sysop's hot keys on rows 24..25, or takes it away when shown.
void SysopHelpLine();

/// The four time fields alone: now, minutes in the door, used and remaining.
void UpdateTimeFields();

/// The input loop redraws the status on seconds that are multiples of 30 (the clock fields) or
/// of 181 (all of it). What it shows changes only with the minute, or when such a redraw takes
/// a shown help legend away: the milliseconds until the next such moment.
long MillisecondsUntilStatusChange();

}  // namespace gatepost
