// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/data/CBackgroundRelease.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <deque>
#include <iterator>

#include "types/core/CMeasureBlock.h"

namespace {

// One pass of the event loop releases for about this long, then lets other events in.
constexpr qint64 SliceNs = 3'000'000;
// Loose samples are released this many at a time, so a slice can stop between them.
constexpr std::size_t SamplesPerStep = 4096;

class CReleaseQueue
{
public:
    void Add(std::vector<QSharedPointer<CMeasureBlock>>&& blocks,
             std::vector<QSharedPointer<CFieldIntensityResult>>&& samples)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) {
            return;  // the vectors go out of scope here: released at once
        }
        m_work.push_back(Work{std::move(blocks), std::move(samples)});
        Schedule();
    }

    void Drain() { m_work.clear(); }

    std::size_t Pending() const { return m_work.size(); }

private:
    struct Work
    {
        std::vector<QSharedPointer<CMeasureBlock>> blocks;
        std::vector<QSharedPointer<CFieldIntensityResult>> samples;
    };

    // Lets go of `block`; when it was the last pointer to it, its samples stay behind in `work`,
    // to be released a step at a time like loose ones. They leave the block's own list first:
    // that list was allocated where the samples were, and freeing it after them would make the
    // allocator go through every one of them again at once.
    static void ReleaseBlock(Work& work, QSharedPointer<CMeasureBlock>&& block)
    {
        CMeasureBlock::Results samples = block->GetResults();  // shares the block's list
        block.reset();
        if (samples.isDetached()) {
            work.samples.reserve(static_cast<std::size_t>(samples.size()));
            std::move(samples.begin(), samples.end(), std::back_inserter(work.samples));
        }
    }

    void Schedule()
    {
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [this] { RunSlice(); });
        }
    }

    void RunSlice()
    {
        m_scheduled = false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!m_work.empty() && elapsed.nsecsElapsed() < SliceNs) {
            Work& work = m_work.front();
            if (!work.samples.empty()) {
                const std::size_t step = std::min(SamplesPerStep, work.samples.size());
                work.samples.erase(work.samples.end() - static_cast<long>(step), work.samples.end());
            } else if (!work.blocks.empty()) {
                QSharedPointer<CMeasureBlock> block = std::move(work.blocks.back());
                work.blocks.pop_back();
                if (block) {
                    ReleaseBlock(work, std::move(block));
                }
            } else {
                m_work.pop_front();
            }
        }
        if (!m_work.empty()) {
            Schedule();
        }
    }

    std::deque<Work> m_work;
    bool m_scheduled = false;
};

CReleaseQueue& Queue()
{
    static CReleaseQueue queue;
    return queue;
}

}  // namespace

void CBackgroundRelease::Release(std::vector<QSharedPointer<CMeasureBlock>>&& blocks)
{
    if (!blocks.empty()) {
        Queue().Add(std::move(blocks), {});
    }
}

void CBackgroundRelease::Release(QSharedPointer<CMeasureBlock>&& block)
{
    if (block) {
        std::vector<QSharedPointer<CMeasureBlock>> blocks;
        blocks.push_back(std::move(block));
        Queue().Add(std::move(blocks), {});
    }
}

void CBackgroundRelease::Release(std::vector<QSharedPointer<CFieldIntensityResult>>&& samples)
{
    if (!samples.empty()) {
        Queue().Add({}, std::move(samples));
    }
}

void CBackgroundRelease::Drain() { Queue().Drain(); }

std::size_t CBackgroundRelease::Pending() { return Queue().Pending(); }
