// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <vector>

class CFieldIntensityResult;
class CMeasureBlock;

/// Lets go of blocks and samples a little later, between other work on the GUI thread. Every
/// sample is an object of its own: deleting the 65535 samples of a block that left a window takes
/// about 10 ms, which the handler of the next block should not pay in one piece.
///
/// What is handed over must no longer be used by the caller; whoever holds another pointer to
/// it keeps it alive as before (the last holder deletes it). A block handed over by its last
/// holder has its samples deleted a few thousand at a time, as loose samples are. The program creates no thread of its
/// own, so the release runs on the event loop: once nothing else is waiting, a slice of a few
/// milliseconds per pass, until everything handed over is gone. Without an event loop, or when
/// handed over on another thread, everything is released at once.
class CBackgroundRelease
{
public:
    static void Release(std::vector<QSharedPointer<CMeasureBlock>>&& blocks);
    static void Release(QSharedPointer<CMeasureBlock>&& block);
    static void Release(std::vector<QSharedPointer<CFieldIntensityResult>>&& samples);
    /// Releases at once everything handed over so far (tests, shutdown).
    static void Drain();
    /// How many hand-overs are still held (tests).
    static std::size_t Pending();
};
