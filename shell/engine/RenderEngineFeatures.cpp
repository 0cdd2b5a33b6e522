// The engine's features: multi-sampling, texture filtering, motion blur,
// the analog filter and stereo, each changed only when its value does.
#include <algorithm>
#include <new>

#include "shell/engine/EngineLog.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/math/EyeProjections.h"

namespace Helvar {
namespace UI {
namespace {

// The requests above 16 ask for the non-maskable kind with quality v - 16.
constexpr std::uint32_t kNonMaskable = 1;
// The non-maskable kind names no sample count of its own, so this many are asked for.
constexpr std::uint32_t kNonMaskableSamples = 4;

}  // namespace

// Works on a copy of the request: a refused field gets its old value back there, so one refusal
// does not stop the other changes. Multi-sampling comes before stereo because the stereo targets
// depend on the sample count.
void RenderEngineGL::SetFeatures(const RenderFeatures& features) {
  EngineLog(LOG::DEBUG, L"Setting render features...");
  // Without a current context, changes to multi-sampling, motion blur and stereo mode are refused.
  const bool current = device_ && device_->MakeCurrent();
  RenderFeatures accepted = features;
  bool multiSamplingChanged = false;
  if (features.multiSampling != features_.multiSampling) {
    EngineLog(LOG::VERBOSE, L"Enabling FSAA feature(%u -> %u)", unsigned{features_.multiSampling},
              unsigned{features.multiSampling});
    if (current && ApplyMultiSampling(features.multiSampling)) {
      multiSamplingChanged = true;
    } else {
      EngineLog(LOG::ERROR, L"FSAA setting not accepted.");
      accepted.multiSampling = features_.multiSampling;
    }
  }
  if (features.textureFilter != features_.textureFilter) {
    EngineLog(LOG::VERBOSE, L"Enabling texture filtering feature(%u -> %u)", unsigned{features_.textureFilter},
              unsigned{features.textureFilter});
    if (features.textureFilter > 7) {
      EngineLog(LOG::WARNING, L"Invalid texture filtering setting.");
      EngineLog(LOG::ERROR, L"Texture filtering setting not accepted.");
      accepted.textureFilter = features_.textureFilter;
    } else if (current) {
      ApplyTextureFilter(features.textureFilter);
    }
  }
  if (features.motionBlur != features_.motionBlur) {
    EngineLog(LOG::VERBOSE, L"Enabling motion blur feature(%u -> %u)", unsigned{features_.motionBlur},
              unsigned{features.motionBlur});
    if (features.motionBlur >= 4) EngineLog(LOG::WARNING, L"Invalid motion blur setting.");
    // The range is tested first because the level later indexes the four blur colours in
    // BlendMotionBlur.
    if (features.motionBlur >= 4 || !current || !ApplyMotionBlur(features.motionBlur)) {
      EngineLog(LOG::ERROR, L"Motion blur setting not accepted.");
      accepted.motionBlur = features_.motionBlur;
    }
  }
  if (features.analogFilter != features_.analogFilter) {
    EngineLog(LOG::VERBOSE, L"Enabling analog filter feature(%u -> %u)", unsigned{features_.analogFilter},
              unsigned{features.analogFilter});
    // Nothing is allocated for this filter. DrawScene reads the level for each frame and uses it
    // as an index into its five-entry offset tables, so 4 is the highest value that may be stored.
    if (features.analogFilter > 4) {
      EngineLog(LOG::WARNING, L"Invalid analog filter setting.");
      accepted.analogFilter = features_.analogFilter;
    }
  }
  if (features.stereoMode != features_.stereoMode) {
    EngineLog(LOG::VERBOSE, L"Enabling stereo feature(%u -> %u)", features_.stereoMode, features.stereoMode);
    if (features.stereoMode > 2) EngineLog(LOG::WARNING, L"Invalid stereo mode.");
    // ApplyStereo treats every mode but 1 as needing no targets, so an unknown mode has to be
    // stopped before it gets there.
    if (features.stereoMode > 2 || !current || !ApplyStereo(features.stereoMode)) {
      // One refusal line for every stereo mode: log readers match this exact text.
      EngineLog(LOG::ERROR, L"Anaglyph stereo setting not accepted.");
      accepted.stereoMode = features_.stereoMode;
    }
  } else if (multiSamplingChanged && features.stereoMode == 1 && current) {
    // The eyes' targets take the new sample count.
    ApplyStereo(1);
  }
  // Rebuilt on each call with stereo on, not just when the mode changes, because the eye
  // separation or the zero parallax may change alone.
  if (accepted.stereoMode != 0) {
    const EyeProjections eyes =
        MakeEyeProjections(monoProjection_, accepted.zeroParallax, accepted.eyeSeparation, diameter_);
    leftProjection_ = eyes.left;
    rightProjection_ = eyes.right;
  }
  // The steps above may have replaced or deleted the target that frames are drawn into, so the one
  // that now applies is bound.
  if (current) RenderTarget()->Bind();
  features_ = accepted;
  Invalidate();
}

// Values 2 to 16 are sample counts, while 1 and everything above 16 mean the non-maskable kind. A
// value of 8 asks for 8 samples; 20 becomes type 1 with quality 4 and asks for 4 samples. The
// device's maximum caps both, and the quality reaches only the log.
bool RenderEngineGL::ApplyMultiSampling(std::uint8_t value) {
  if (value == 0) {
    delete multisampleTarget_;
    multisampleTarget_ = nullptr;
    return true;
  }
  const std::uint32_t type = value <= 16 ? value : kNonMaskable;
  const std::uint32_t quality = value <= 16 ? 0 : value - 16u;
  EngineLog(LOG::VERBOSE, L"Direct3D multi-sampling type = %d, quality = %u", static_cast<int>(type), quality);
  const std::uint32_t wanted = type == kNonMaskable ? kNonMaskableSamples : type;
  const std::uint32_t samples = std::min(wanted, device_->maxSamples());
  EngineLog(LOG::VERBOSE, L"Multi-sampling with %u samples.", samples);
  auto* target = new (std::nothrow) GlTarget(device_);
  // Starts as the colour failure so that a failed allocation of the object, or fewer than 2
  // samples, has a defined message although Allocate never ran.
  GlTarget::Failure failure = GlTarget::Failure::kColour;
  if (!target || samples < 2 || !target->Allocate(viewportWidth_, viewportHeight_, samples, &failure)) {
    EngineLog(LOG::WARNING, failure == GlTarget::Failure::kDepth ? L"Cannot create FSAA depth stencil surface."
                                                                 : L"Cannot create FSAA render target.");
    delete target;
    return false;
  }
  // The old target is deleted only once its successor is complete, so a refused change leaves the
  // previous multi-sampling working.
  delete multisampleTarget_;
  multisampleTarget_ = target;
  return true;
}

// Expects a current context and a value the caller has already checked to be at most 7.
void RenderEngineGL::ApplyTextureFilter(std::uint8_t value) {
  // None and point sampling take the nearest texel; linear interpolates;
  // the anisotropic and cubic kinds interpolate with all the anisotropy
  // the driver offers.
  if (value <= 1)
    device_->SetFilter(GL_NEAREST);
  else if (value == 2)
    device_->SetFilter(GL_LINEAR);
  else
    device_->SetFilter(GL_LINEAR, device_->maxAnisotropy());
}

// Each change of level drops the kept previous frame, even from 1 to 2. The level does not affect
// the texture; it only picks the blend colour in BlendMotionBlur.
bool RenderEngineGL::ApplyMotionBlur(std::uint8_t level) {
  delete blurTexture_;
  blurTexture_ = nullptr;
  if (level == 0) return true;
  // Viewport-sized, because BlendMotionBlur copies the whole finished frame into it.
  blurTexture_ = GlRenderTexture::Create(device_, viewportWidth_, viewportHeight_, false);
  if (blurTexture_) return true;
  EngineLog(LOG::WARNING, L"Cannot create render target texture.");
  return false;
}

// Only mode 1, the side-by-side picture, needs targets of its own. Mode 2 draws both eyes into the
// normal render target in separate anaglyph passes, so it releases them just as mode 0 does.
bool RenderEngineGL::ApplyStereo(std::uint32_t mode) {
  delete stereoTarget_;
  stereoTarget_ = nullptr;
  if (mode != 1) {
    delete leftEyeTarget_;
    leftEyeTarget_ = nullptr;
    return true;
  }
  // The right eye's target is made anew on each call to match the present sample count, which is
  // why SetFeatures calls this again after a multi-sampling change.
  const std::uint32_t samples = this->samples();
  stereoTarget_ = new (std::nothrow) GlTarget(device_);
  // The left eye's target can be kept across such calls: with multi-sampling on, it serves as the
  // single-sampled picture into which ComposeEyes resolves each eye in turn.
  if (!leftEyeTarget_) leftEyeTarget_ = new (std::nothrow) GlTarget(device_);
  if (stereoTarget_ && leftEyeTarget_ && stereoTarget_->Allocate(viewportWidth_, viewportHeight_, samples) &&
      (leftEyeTarget_->allocated() || leftEyeTarget_->Allocate(viewportWidth_, viewportHeight_)))
    return true;
  EngineLog(LOG::WARNING, L"Cannot create stereo render target.");
  // Both go together, since DrawFrame takes a non-null stereoTarget_ as the sign to draw two eyes
  // and DrawEyes needs the pair.
  delete stereoTarget_;
  delete leftEyeTarget_;
  stereoTarget_ = leftEyeTarget_ = nullptr;
  return false;
}

}  // namespace UI
}  // namespace Helvar
