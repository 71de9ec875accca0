#include "EngineComponent.h"

#include "forms/RuntimeError.h"
#include "media/Engine.h"
#include "media/Error.h"

namespace player {

namespace {

// Runs an engine call and turns its error into the component's number: the one
// place where the engine's errors become the window's.
template <typename Call>
auto translated(Call&& call) {
  try {
    return call();
  } catch (const media::Error& error) {
    const int number = error.code() == media::ErrorCode::NoFile ? kUnspecifiedFailure : kOpenRefused;
    throw forms::RuntimeError(number, error.what());
  }
}

}  // namespace

void EngineComponent::setFileName(const std::string& path) {
  translated([&] { engine_.open(path); });
}
double EngineComponent::Duration() { return engine_.duration(); }
double EngineComponent::CurrentPosition() { return engine_.position(); }
void EngineComponent::setCurrentPosition(double seconds) { engine_.setPosition(seconds); }
int EngineComponent::Volume() { return engine_.volume(); }
void EngineComponent::setVolume(int volume) { engine_.setVolume(volume); }
void EngineComponent::Play() {
  translated([&] { engine_.play(); });
}
void EngineComponent::Pause() {
  translated([&] { engine_.pause(); });
}
void EngineComponent::Stop() {
  translated([&] { engine_.stop(); });
}
std::string EngineComponent::takeOutputNotice() { return engine_.takeOutputNotice(); }

}  // namespace player
