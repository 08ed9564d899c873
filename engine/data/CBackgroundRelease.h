// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <vector>

class CFieldIntensityResult;
class CMeasureBlock;

/// Lets go of blocks and samples on a thread of its own. Every sample is an object of its own:
/// deleting the 65535 samples of a block that left a window takes the thread that does it
/// about 10 ms, which the GUI thread cannot spare at ten such blocks a second.
///
/// What is handed over must no longer be used by the caller; whoever holds another pointer to
/// it keeps it alive as before (the last holder deletes it, on its own thread). Neither blocks
/// nor samples are exposed to QML or receive events, which makes deleting them on another
/// thread safe. The thread is started at the first hand-over and joined at program exit, after
/// it has released everything it was given.
class CBackgroundRelease
{
public:
    static void Release(std::vector<QSharedPointer<CMeasureBlock>>&& blocks);
    static void Release(QSharedPointer<CMeasureBlock>&& block);
    static void Release(std::vector<QSharedPointer<CFieldIntensityResult>>&& samples);
    /// Waits until everything handed over so far has been released (tests, shutdown).
    static void Drain();
};
