// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>
#include <QSGGeometryNode>
#include <memory>

class QSGTexture;

/// A scene-graph node of quads that each take a colour (premultiplied, scaled by a coverage)
/// and, texel by texel, the coverage of a texture's alpha: lines and discs as the chart's
/// anti-aliasing painter draws them, in one draw call. The node owns its texture.
class CCoverageNode : public QSGGeometryNode
{
public:
    struct Vertex
    {
        float x;
        float y;
        float u;
        float v;
        unsigned char r;
        unsigned char g;
        unsigned char b;
        unsigned char a;
    };

    CCoverageNode();
    ~CCoverageNode() override;

    /// The texture the quads read (owned from now on; nearest texels, clamped).
    void SetTexture(QSGTexture* texture);
    bool HasTexture() const { return m_Texture != nullptr; }
    /// Room for `quads` quads (their vertices follow); returns the first vertex.
    Vertex* Allocate(int quads);
    /// Writes one quad over `place` (item coordinates) reading `texels` (normalised texture
    /// coordinates) in `color` at `coverage` (0..255), and moves `next` past it.
    static void AddQuad(Vertex*& next, const QRectF& place, const QRectF& texels, const QColor& color, int coverage);

    class CMaterial;

private:
    QSGGeometry m_Geometry;
    std::unique_ptr<CMaterial> m_Material;
    std::unique_ptr<QSGTexture> m_Texture;
};
