// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick/CCoverageNode.h"

#include <QOpenGLShaderProgram>
#include <QSGMaterial>
#include <QSGTexture>

namespace {

// Draws coloured quads whose opacity is read from a texture, as one geometry with a material and
// shader of its own. Colour, already premultiplied and scaled, travels per vertex; the shader
// multiplies it by the item's opacity and the texture's alpha. A caller sets a texture, calls
// Allocate with the final count of quads and then AddQuad that many times, so one node can hold
// differently coloured quads in a single draw.
const QSGGeometry::AttributeSet& VertexAttributes()
{
    // The order and sizes must match the Vertex struct: two floats at byte 0, two at byte 8 and
    // four colour bytes at 16, 20 bytes in all.
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType,
                                                        QSGGeometry::ColorAttribute)};
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(CCoverageNode::Vertex)), attributes};
    return set;
}

}  // namespace

/// Each quad takes its colour (premultiplied, the row's coverage included) from its vertices
/// and the coverage along the row from the pattern texture.
class CCoverageNode::CMaterial : public QSGMaterial
{
public:
    // Without blending, the transparent texels around a line or disc would overwrite what lies
    // behind them.
    CMaterial() { setFlag(Blending); }
    QSGMaterialType* type() const override
    {
        // One static object, since the scene graph tells material types apart by its address and
        // shares a shader within a type.
        static QSGMaterialType kind;
        return &kind;
    }
    QSGMaterialShader* createShader() const override;
    int compare(const QSGMaterial* other) const override
    {
        const auto* that = static_cast<const CMaterial*>(other);
        return texture == that->texture ? 0 : (texture < that->texture ? -1 : 1);
    }

    QSGTexture* texture = nullptr;
};

namespace {

class CCoverageShader : public QSGMaterialShader
{
public:
    const char* const* attributeNames() const override
    {
        // The position in this list is the attribute's index in VertexAttributes; the null ends
        // the list.
        static const char* const names[] = {"vertex", "texCoord", "color", nullptr};
        return names;
    }
    void initialize() override
    {
        m_Matrix = program()->uniformLocation("matrix");
        m_Opacity = program()->uniformLocation("opacity");
        m_Pattern = program()->uniformLocation("pattern");
    }
    void updateState(const RenderState& state, QSGMaterial* newMaterial, QSGMaterial* /*oldMaterial*/) override
    {
        if (state.isMatrixDirty()) {
            program()->setUniformValue(m_Matrix, state.combinedMatrix());
        }
        if (state.isOpacityDirty()) {
            program()->setUniformValue(m_Opacity, state.opacity());
        }
        program()->setUniformValue(m_Pattern, 0);
        if (QSGTexture* texture = static_cast<CCoverageNode::CMaterial*>(newMaterial)->texture) {
            texture->bind();
        }
    }

protected:
    const char* vertexShader() const override
    {
        return "uniform highp mat4 matrix;\n"
               "uniform lowp float opacity;\n"
               "attribute highp vec4 vertex;\n"
               "attribute highp vec2 texCoord;\n"
               "attribute lowp vec4 color;\n"
               "varying highp vec2 patternCoord;\n"
               "varying lowp vec4 tint;\n"
               "void main() {\n"
               "    patternCoord = texCoord;\n"
               "    tint = color * opacity;\n"
               "    gl_Position = matrix * vertex;\n"
               "}\n";
    }
    const char* fragmentShader() const override
    {
        return "uniform sampler2D pattern;\n"
               "varying highp vec2 patternCoord;\n"
               "varying lowp vec4 tint;\n"
               "void main() {\n"
               "    gl_FragColor = tint * texture2D(pattern, patternCoord).a;\n"
               "}\n";
    }

private:
    int m_Matrix = -1;
    int m_Opacity = -1;
    int m_Pattern = -1;
};

}  // namespace

QSGMaterialShader* CCoverageNode::CMaterial::createShader() const { return new CCoverageShader; }

// The node points at its own members without the ownership flags, so the base class does not
// delete them. The geometry has no vertices until Allocate.
CCoverageNode::CCoverageNode() : m_Geometry(VertexAttributes(), 0), m_Material(std::make_unique<CMaterial>())
{
    m_Geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(&m_Geometry);
    setMaterial(m_Material.get());
}

CCoverageNode::~CCoverageNode() = default;

void CCoverageNode::SetTexture(QSGTexture* texture)
{
    // Deletes the previous texture, so the material's raw pointer has to be replaced before the
    // next draw. `texture` must not be null: it is used right away.
    m_Texture.reset(texture);
    m_Texture->setFiltering(QSGTexture::Nearest);
    m_Texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
    m_Texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
    m_Material->texture = m_Texture.get();
    markDirty(DirtyMaterial);
}

CCoverageNode::Vertex* CCoverageNode::Allocate(int quads)
{
    // Six vertices a quad, as two triangles without an index. Pointers into the old vertex data
    // are invalid after this, and AddQuad does not check for the end of the new block.
    m_Geometry.allocate(quads * 6);
    markDirty(DirtyGeometry);
    return static_cast<Vertex*>(m_Geometry.vertexData());
}

void CCoverageNode::AddQuad(Vertex*& next, const QRectF& place, const QRectF& texels, const QColor& color, int coverage)
{
    // `color` premultiplied and scaled by `coverage` (0..255), as the painter blends it.
    const int alpha = color.alpha() * coverage;  // up to 255 * 255
    // Rounded division by 255 * 255. An opaque colour with red 200 at coverage 128 has alpha
    // 32640: red becomes (200 * 32640 + 32512) / 65025 = 100 and alpha (255 * 32640 + 32512) /
    // 65025 = 128. The largest product, 255 * 65025, fits an int.
    const auto channel = [alpha](int value) { return static_cast<unsigned char>((value * alpha + 32512) / 65025); };
    const unsigned char r = channel(color.red());
    const unsigned char g = channel(color.green());
    const unsigned char b = channel(color.blue());
    const unsigned char a = channel(255);
    const float x0 = float(place.left());
    const float x1 = float(place.right());
    const float y0 = float(place.top());
    const float y1 = float(place.bottom());
    const float u0 = float(texels.left());
    const float u1 = float(texels.right());
    const float v0 = float(texels.top());
    const float v1 = float(texels.bottom());
    const Vertex corner[4] = {{x0, y0, u0, v0, r, g, b, a},
                              {x1, y0, u1, v0, r, g, b, a},
                              {x0, y1, u0, v1, r, g, b, a},
                              {x1, y1, u1, v1, r, g, b, a}};
    for (int index : {0, 1, 2, 1, 3, 2}) {
        *next++ = corner[index];
    }
}
