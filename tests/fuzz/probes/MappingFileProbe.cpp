// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping-points file, loaded through the position source as the mapping panel loads it;
// a loaded file must then hand out exactly its points, in order.
#include <cmath>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "engine/mapping/CMapperPositionSourceMappingFile.h"
#include "engine/mapping/MappingXmlFile.h"
#include "tests/common/CScriptedDialogs.h"

namespace ReaderProbes {

namespace {

// Loads the input through a mapping-file position source, then checks the load flags, the message
// shown and the points the source hands out. The path is given to the source's file object, the
// load is started on the source, and the result is read back from the file object. After a good
// load the source is reset and stepped to its end, with the file's own position and orientation
// lists as the reference. The summary is built before that walk, and after a failure it shows what
// is left.
QString Number(double value) { return QString::number(value, 'g', 6); }

// Equality is exact, because a point should come back unchanged. NaN needs its own case: it never
// equals itself, so a NaN coordinate handed out correctly would otherwise be reported as wrong.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

QString Describe(const MappingXmlFile& file)
{
    QString text = QStringLiteral("points=%1 loaded=%2").arg(file.Positions().size()).arg(file.GetFileLoaded() ? 1 : 0);
    // The last entries exist only when there are points, so an empty file is described by its
    // count and loaded flag alone.
    if (!file.Positions().isEmpty()) {
        const CPosition& p = file.Positions().last();
        const COrientation& o = file.Orientations().last();
        text += QStringLiteral(" last=%1,%2,%3,%4,%5,%6")
                    .arg(Number(p.GetX()), Number(p.GetY()), Number(p.GetZ()), Number(o.GetRoll()),
                         Number(o.GetPitch()), Number(o.GetYaw()));
        text +=
            QStringLiteral(" x=%1:%2 y=%3:%4 z=%5:%6")
                .arg(Number(file.GetPositionXMin()), Number(file.GetPositionXMax()), Number(file.GetPositionYMin()),
                     Number(file.GetPositionYMax()), Number(file.GetPositionZMin()), Number(file.GetPositionZMax()));
    }
    return text;
}

}  // namespace

QList<Outcome> ReadMappingFile(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    const QString path = FuzzSupport::ScratchFolder() + QStringLiteral("/points.xml");
    FuzzSupport::WriteFile(path, bytes);

    Outcome outcome;
    outcome.reading = QStringLiteral("points");
    {
        FuzzSupport::CCapturedMessages messages;
        CScriptedDialogs dialogs;
        CMapperPositionSourceMappingFile source;
        MappingXmlFile* file = source.GetMappingFile();
        file->SetFilePath(path);
        // The load takes no path of its own, so the path has to be set on the file object first.
        source.loadMappingFile();
        outcome.ok = file->GetFileLoaded();
        if (describe) {
            outcome.summary = Describe(*file);
        }
        if (!outcome.ok) {
            // The log is searched only when no box was shown; otherwise the first box's
            // informative text is the error.
            outcome.error = dialogs.messages.isEmpty() ? messages.First(QStringLiteral("Error: "))
                                                       : dialogs.messages.first().informativeText;
            if (outcome.error.isEmpty()) {
                outcome.faults << QStringLiteral("failed without a message");
            }
            // The loaded and error flags must be opposites: this catches neither being set, and
            // the branch below catches both being set.
            if (!file->GetFileError()) {
                outcome.faults << QStringLiteral("not loaded but no error");
            }
        } else {
            if (file->GetFileError() || !dialogs.messages.isEmpty()) {
                outcome.faults << QStringLiteral("loaded with an error");
            }
            if (file->Positions().size() != file->Orientations().size()) {
                outcome.faults << QStringLiteral("positions and orientations differ in number");
            }
            // The run visits every point once, in file order.
            source.Reset();
            CPosition position;
            COrientation orientation;
            int visited = 0;
            while (source.GetNextPosition(position, orientation)) {
                // Ends the walk when the source hands out too much, which also keeps the index
                // below inside the lists. With 3 points, a fourth one raises the count to 4 and
                // the fault reads "hands out 4 of 3 points".
                if (visited >= file->Positions().size()) {
                    ++visited;
                    break;
                }
                // One value is compared from each list, X for the position and yaw for the
                // orientation, so a slip in either sequence shows.
                if (!Same(position.GetX(), file->Positions().at(visited).GetX()) ||
                    !Same(orientation.GetYaw(), file->Orientations().at(visited).GetYaw())) {
                    outcome.faults << QStringLiteral("point %1 is handed out wrong").arg(visited + 1);
                }
                ++visited;
            }
            // Catches a walk that ends early as well as one cut off above.
            if (visited != file->Positions().size()) {
                outcome.faults
                    << QStringLiteral("hands out %1 of %2 points").arg(visited).arg(file->Positions().size());
            }
        }
    }
    FuzzSupport::FlushDeferredDeletes();
    return {outcome};
}

}  // namespace ReaderProbes
