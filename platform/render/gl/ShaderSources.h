#pragma once
// GLSL 3.30 sources of the GL backend's programs.

namespace engine::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragmentBody;  // needs "#version" in front, LIT_TEXTURE and LIT_SHADOWS as wanted
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragmentBody;  // needs "#version" and SKY_KIND in front
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace engine::shaders
