#include "programs/ui/program_following.h"

#include <QMetaObject>
#include <QPointer>

#include "devices/ui/device_list_ui.h"
#include "devices/ui/device_page_ui.h"
#include "profiles/ui/device_profile_ui.h"
#include "programs/ui/gamemode_source.h"

namespace tavlin::programs::ui {

QtDeadline::QtDeadline() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    if (due_) due_();
  });
}

void QtDeadline::Arm(std::chrono::milliseconds delay, std::function<void()> due) {
  due_ = std::move(due);
  timer_.start(delay);
}

// One page of the device list as the follower sees it: its strip knows the profiles and switches. A
// page without a profile list (or whose layout could not be read) has no target and is left alone.
class ProgramFollowing::PageProduct : public ProgramProduct {
 public:
  explicit PageProduct(devices::CTessaroUSBDevicePage& page) : page_(page) {}

  std::string ProfileOnDevice() const override { return page_.Driver().currentUuid(); }
  std::string HandChosenProfile() const override {
    const profiles::ui::CDeviceProfileUI* strip = Strip();
    return strip ? strip->HandChosenIdentity() : std::string();
  }
  std::optional<std::string> BoundProfile(const ProgramIdentity& program) const override {
    const profiles::ui::CDeviceProfileUI* strip = Strip();
    const ProgramBindings* bindings = strip ? strip->Bindings() : nullptr;
    std::optional<std::string> bound = bindings ? bindings->ProfileFor(program) : std::nullopt;
    // A binding outlives nothing: the profile deleted since binds no more.
    if (bound && strip->List()->IndexOf(*bound) < 0) return std::nullopt;
    return bound;
  }
  void SwitchTo(const std::string& profile) override {
    if (profiles::ui::CDeviceProfileUI* strip = Strip()) strip->FollowProgram(profile);
  }

  devices::CTessaroUSBDevicePage& Page() { return page_; }

 private:
  // The strip, with the page's controls made when they were not yet.
  profiles::ui::CDeviceProfileUI* Strip() const {
    page_.EnsureBuilt();
    profiles::ui::CDeviceProfileUI* strip = page_.ProfileStrip();
    return strip && strip->List() ? strip : nullptr;
  }

  devices::CTessaroUSBDevicePage& page_;
};

ProgramFollowing::ProgramFollowing(devices::DeviceListUi& devices, std::chrono::milliseconds settleDelay)
    : devices_(devices), follower_([this] { return Products(); }, deadline_, settleDelay) {
  follower_.SetSwitched([this](ProgramProduct& product, const std::string& profile, const ProgramIdentity& program) {
    if (program.empty() || !switchedForProgram) return;
    auto& page = static_cast<PageProduct&>(product).Page();
    const profiles::ProfileList* list = page.ProfileStrip() ? page.ProfileStrip()->List() : nullptr;
    const int index = list ? list->IndexOf(profile) : -1;
    switchedForProgram(page, index < 0 ? profile : list->Names()[static_cast<size_t>(index)]);
  });
  // The new page's driver takes its stored profile right after the page is made: the product follows
  // after that, from the event loop.
  devices_.AddPageCreated([self = QPointer<ProgramFollowing>(this)](devices::CTessaroUSBDevicePage& page) {
    if (!self) return;
    QMetaObject::invokeMethod(
        self.data(), [self, page = QPointer<devices::CTessaroUSBDevicePage>(&page)] {
          if (page) self->Arrived(*page);
        },
        Qt::QueuedConnection);
  });
}

ProgramFollowing::~ProgramFollowing() { Stop(); }

std::function<void(ProgramIdentity)> ProgramFollowing::PostedReport(ProgramSource source) {
  return [this, source](ProgramIdentity program) {
    QMetaObject::invokeMethod(
        this, [this, source, program = std::move(program)] { Report(source, program); }, Qt::QueuedConnection);
  };
}

bool ProgramFollowing::StartX11(const char* display) {
  if (x11_) return true;
  auto source = std::make_unique<X11ActiveWindow>(PostedReport(ProgramSource::kX11));
  if (!source->Start(display)) return false;
  x11_ = std::move(source);
  return true;
}

bool ProgramFollowing::StartWayland(const char* display) {
  if (wayland_) return true;
  auto source = std::make_unique<WaylandActiveToplevel>(PostedReport(ProgramSource::kWayland));
  if (!source->Start(display)) return false;
  wayland_ = std::move(source);
  return true;
}

bool ProgramFollowing::StartGameMode() {
  if (gameMode_) return true;
  auto source = std::make_unique<GameModeSource>(
      [this](ProgramIdentity program) { Report(ProgramSource::kGameMode, std::move(program)); });
  if (!source->Start()) return false;
  gameMode_ = std::move(source);
  return true;
}

void ProgramFollowing::Stop() {
  if (x11_) x11_->Stop();
  if (wayland_) wayland_->Stop();
  deadline_.Cancel();
}

void ProgramFollowing::ActivateProgram(const QString& appId) {
  const QByteArray utf8 = appId.toUtf8();
  std::vector<std::string> names;
  if (!appId.trimmed().isEmpty()) names.emplace_back(utf8.constData(), static_cast<size_t>(utf8.size()));
  Report(ProgramSource::kBus, MakeProgramIdentity(names));
}

void ProgramFollowing::Report(ProgramSource source, ProgramIdentity program) {
  follower_.Report(source, std::move(program));
}

// The pages, as the device list has them now (the pad and the headset come on their first arrival).
std::vector<ProgramProduct*> ProgramFollowing::Products() {
  products_.clear();
  std::vector<ProgramProduct*> products;
  for (size_t i = 0; i < devices_.ItemCount(); ++i) {
    devices::CTessaroUSBDevicePage* page = devices_.Page(i);
    if (!page) continue;
    products_.push_back(std::make_unique<PageProduct>(*page));
    products.push_back(products_.back().get());
  }
  return products;
}

void ProgramFollowing::Arrived(devices::CTessaroUSBDevicePage& page) {
  PageProduct product(page);
  follower_.Arrived(product);
}

}  // namespace tavlin::programs::ui
