#pragma once
// Extrudes source meshes along a SplineComputer into one output Mesh.
//
// Each channel lays its mesh definitions along the clipped part of the path:
// a source mesh's X runs across the path (the sample's right), its Y up, and
// its Z extent is bent over one piece of the path. Repeat mode cuts the range
// into equal pieces (a given count, or as many as fit the spacing or the
// source's own length) and cycles through the definitions; Stretch mode lays
// each definition once over the whole range. Each channel is one submesh.
//
// The output is in this object's local space, so a frozen mesh under a moved
// parent still lies on a spline that moved with it. It is built only when
// asked (RebuildImmediate, or Rebuild for the next LateUpdate) and, while the
// component is enabled and autoUpdate is on, when the spline or this object
// has moved. A disabled SplineMesh never rebuilds by itself. Rebuilds of an
// unchanged size reuse the output's buffers.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/spline/SplineComputer.h"

namespace engine {

class SplineMesh : public Component {
public:
    struct MeshDefinition {
        // Not owned: art meshes outlive the extruders that use them.
        const Mesh* mesh = nullptr;
        // Sideways (x, along right) and upwards (y) offset in metres.
        Vector2 offset;
        // Euler degrees and scale applied to the source before it is bent.
        Vector3 rotation;
        Vector3 scale = Vector3::one();
        Vector2 uvScale = Vector2::one();
        Vector2 uvOffset;
    };

    struct Channel {
        enum class Mode { Repeat, Stretch };
        std::vector<MeshDefinition> meshes;
        Mode mode = Mode::Repeat;
        // Repeat: number of pieces; 0 fits as many as the spacing allows.
        int count = 0;
        // Repeat with count 0: metres per piece; 0 uses the first source's length.
        float spacing = 0.0f;
    };

    SplineMesh();

    std::vector<Channel> channels;
    // Follow changes of the spline and of this object while enabled.
    bool autoUpdate = true;

    SplineComputer* spline() const { return _spline.Get(); }
    void SetSpline(SplineComputer* spline);
    // Adds a channel holding one definition of this mesh.
    Channel& AddChannel(const Mesh* source, Channel::Mode mode = Channel::Mode::Repeat);
    // Swaps the source of one definition; logs and returns false for a bad index.
    bool SetSourceMesh(int channel, int definition, const Mesh* source);

    // Part of the path that is covered, as percents of its length.
    double clipFrom() const { return _clipFrom; }
    double clipTo() const { return _clipTo; }
    void SetClipRange(double from, double to);

    // Rebuild at the next LateUpdate in which the component is enabled.
    void Rebuild() { _rebuildRequested = true; }
    // Rebuild now, enabled or not. Without a (live) spline the mesh is kept.
    void RebuildImmediate();

    Mesh* mesh() const { return _mesh.get(); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }

protected:
    void LateUpdate() override;

private:
    // A definition's source, transformed and split into vertex rings by depth.
    struct Prepared {
        const Mesh* source = nullptr;
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<uint32_t> depthIndex; // per vertex: index into depths
        std::vector<float> depths;        // distinct depths as 0..1 of the source's extent
        float length = 0.0f;              // Z extent after scale and rotation
        bool flip = false;
    };

    // The path's frame at one depth of a piece, already in this object's space.
    struct Frame {
        Vector3 position, right, up;                  // right and up scaled by the sample's size
        Vector3 normalRight, normalUp, normalForward; // the inverse-transpose basis for normals
        Color color;
    };

    void Prepare(const MeshDefinition& definition, Prepared& out);
    bool NeedsRebuild();

    Ref<SplineComputer> _spline;
    std::shared_ptr<Mesh> _mesh;
    double _clipFrom = 0.0;
    double _clipTo = 1.0;
    bool _rebuildRequested = false;
    bool _built = false;
    uint32_t _builtSplineVersion = 0;
    const SplineComputer* _builtSpline = nullptr;
    uint32_t _builtTransformVersion = 0;
    Matrix4x4 _builtMatrix;

    // Scratch reused between rebuilds.
    std::vector<Prepared> _prepared;
    std::vector<size_t> _channelFirst; // first prepared index of each channel
    std::vector<float> _sortScratch;
    std::vector<Frame> _frames;
};

} // namespace engine
