/*
 * Fills in the plain data that animators later bind: each Add method appends to a container and
 * returns a reference to the stored element, so the caller can go on setting its fields or
 * chaining. Names are stored as given and not checked here for duplicates or for states that do
 * not exist. Methods that build a layer's contents reach it through Layer(), which clamps the
 * index, while the Find methods search in order and report a miss as null.
 */
#include "platform/animation/AnimatorController.h"

namespace engine {

AnimatorController::AnimatorController() {
    // Layer() clamps into this list, so it needs at least one layer to return.
    layers.push_back(AnimatorLayer{"Base Layer", 1.0f, {}, {}, {}});
}

AnimatorController::AnimatorController(std::string controllerName) : AnimatorController() {
    name = std::move(controllerName);
}

// Parameters live in a vector: the returned reference holds only until the next parameter is
// added. Layers, states and transitions sit in deques, where appending leaves earlier references
// valid.
AnimatorParameter& AnimatorController::AddTrigger(std::string parameterName) {
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Trigger});
    return parameters.back();
}

AnimatorParameter& AnimatorController::AddFloat(std::string parameterName, float defaultValue) {
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Float, defaultValue});
    return parameters.back();
}

AnimatorParameter& AnimatorController::AddInt(std::string parameterName, int defaultValue) {
    // The 0.0f fills defaultFloat, which comes first in the struct, so that the value lands in
    // defaultInt.
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Int, 0.0f, defaultValue});
    return parameters.back();
}

AnimatorParameter& AnimatorController::AddBool(std::string parameterName, bool defaultValue) {
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Bool, 0.0f, 0, defaultValue});
    return parameters.back();
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    layers.push_back(AnimatorLayer{std::move(layerName), defaultWeight, {}, {}, {}});
    return layers.back();
}

// With two layers, index 5 gives layer 1 and index -1 gives layer 0.
AnimatorLayer& AnimatorController::Layer(int layer) {
    if (layer < 0) layer = 0;
    if (layer >= static_cast<int>(layers.size())) layer = static_cast<int>(layers.size()) - 1;
    return layers[static_cast<size_t>(layer)];
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                            int layer) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    AnimatorLayer& l = Layer(layer);
    l.states.push_back(std::move(s));
    return l.states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, int layer) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    AnimatorLayer& l = Layer(layer);
    l.transitions.push_back(std::move(t));
    return l.transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, int layer) {
    // The empty source name is what fromAnyState() tests.
    return AddTransition({}, std::move(to), layer);
}

void AnimatorController::SetDefaultState(std::string stateName, int layer) {
    Layer(layer).defaultState = std::move(stateName);
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName, int layer) const {
    // Unlike Layer(), a bad index is not clamped here: it finds nothing.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    for (const AnimatorState& s : layers[static_cast<size_t>(layer)].states)
        if (s.name == stateName) return &s;
    return nullptr;
}

} // namespace engine
