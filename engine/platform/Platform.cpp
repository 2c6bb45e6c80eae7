/*
 * Owns everything between the operating system and the game: SDL's start and stop, the window or
 * offscreen target, the drawing device, sound, input and the small desktop services behind Device.
 * Init picks one drawing device and installs the backends; after that PumpEvents turns SDL events
 * into UiInput calls in canvas coordinates, and Frame draws the world and presents it. The
 * viewport, refitted from the device's output size, is shared by both paths, so a click lands on
 * what was drawn there. Shutdown takes it all down in reverse dependency order and remembers the
 * window size for the next start.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Cores.h"
#include "engine/platform/PictureDiskCache.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SdlRenderDevice.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/WindowSurfaceDevice.h"
#include "engine/scene/World.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {

Platform::Platform() = default;
Platform::~Platform() { Shutdown(); }

// Leaves w and h untouched unless it returns true, so Init can still apply its defaults
// afterwards. A missing file or a size outside 100 to 16384 on either side is passed over
// silently; bad JSON, a missing key or a value of the wrong type throws and ends in the warning.
bool Platform::ReadRememberedSize(const std::filesystem::path& dataDir, int& w, int& h) {
  if (dataDir.empty()) return false;
  std::ifstream in(dataDir / "window.json");
  if (!in) return false;
  try {
    const auto j = nlohmann::json::parse(in);
    const int rw = j.at("width").get<int>(), rh = j.at("height").get<int>();
    if (rw < 100 || rh < 100 || rw > 16384 || rh > 16384) return false;
    w = rw;
    h = rh;
    return true;
  } catch (const std::exception&) {
    spdlog::warn("Ignoring a broken window.json in {}", dataDir.string());
    return false;
  }
}

// Writes the two keys ReadRememberedSize looks for. The stream is not checked: a folder that
// cannot be written only means the size is not remembered.
void Platform::RememberSize(const std::filesystem::path& dataDir, int w, int h) {
  if (dataDir.empty()) return;
  std::ofstream out(dataDir / "window.json");
  out << nlohmann::json{{"width", w}, {"height", h}}.dump() << "\n";
}

namespace {

// kAuto tries an accelerated renderer but gives it up when its OpenGL proves to be software, kSdl
// keeps such a renderer, and kCompositor goes straight to the game's own drawing. These are first
// choices: Init falls over to the other way when the chosen one cannot be set up.
enum class WindowDrawing { kAuto, kCompositor, kSdl };

// TAVORO_WINDOW_DRAWING=compositor or sdl overrides the choice, for comparing the two.
WindowDrawing ChooseWindowDrawing() {
  const char* env = std::getenv("TAVORO_WINDOW_DRAWING");
  const std::string choice = env ? env : "";
  if (choice == "compositor") return WindowDrawing::kCompositor;
  if (choice == "sdl") return WindowDrawing::kSdl;
  if (!choice.empty()) spdlog::warn("TAVORO_WINDOW_DRAWING={} is neither compositor nor sdl; choosing by the machine", choice);
#if defined(__linux__)
  // Without a graphics device node OpenGL can only be Mesa's software rasteriser (a virtual
  // display, a container): asking for it would only cost its start-up.
  std::error_code ec;
  bool gpu = std::filesystem::exists("/dev/nvidia0", ec);
  // A missing /dev/dri sets the error code instead of throwing, and the loop then never runs.
  // Names are matched by prefix, so renderD128 or card0 counts as a graphics device while an entry
  // such as by-path does not.
  for (auto it = std::filesystem::directory_iterator("/dev/dri", ec); !ec && !gpu && it != std::filesystem::directory_iterator(); it.increment(ec))
    gpu = it->path().filename().string().rfind("renderD", 0) == 0 || it->path().filename().string().rfind("card", 0) == 0;
  if (!gpu) return WindowDrawing::kCompositor;
#endif
  return WindowDrawing::kAuto;
}

// Whether the renderer's OpenGL is a software one (llvmpipe and its kind), where the game's own
// compositor is many times faster.
bool RendersInSoftware(SDL_Renderer* sdl) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name) return false;
  if (std::string_view(info.name) == "software") return true;
  // The prefix covers SDL's OpenGL ES renderers too. Asking for the driver's name needs a current
  // context, which creating the renderer has just left in place; other backends are taken to be
  // hardware.
  if (std::string_view(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time through SDL, so the program needs no OpenGL library or header of its own
  // for one call.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string renderer(reinterpret_cast<const char*>(name));
  spdlog::debug("OpenGL renderer: {}", renderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// May return false with SDL already started and a window open; Shutdown releases whatever was made
// by then. A failure of fonts or sound is logged and the run goes on, while SDL itself, the window
// and a drawing device are required.
bool Platform::Init(const PlatformConfig& config) {
  config_ = config;
#if defined(__GLIBC__)
  // Pictures come and go in blocks of megabytes from several threads. glibc would raise its
  // threshold for mapping large blocks after the first ones are freed and then carve them from
  // per-thread heaps, which keep the freed space: held at 1 MiB, every pixel buffer is its own
  // mapping, given back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // glibc gives threads up to eight heaps a core, and each keeps the space freed in it for its
  // own next allocations. One a core (two at least) keeps the threads off each other's locks as
  // well, with less memory held free: on one and two cores the game's peak is 2 to 6 MB lower.
  mallopt(M_ARENA_MAX, static_cast<int>(std::max(2u, UsableCores())));
#endif
  int w = config.width, h = config.height;
  // Width and height are taken as a pair: 800x0 does not keep the 800 but falls to the remembered
  // size, then to the defaults. A headless run never reads the remembered size, so its output does
  // not depend on how a window was last left.
  if ((w <= 0 || h <= 0) && !(!config.headless && ReadRememberedSize(config.dataDir, w, h))) {
    w = config.headless ? 1080 : kDefaultWidth;
    h = config.headless ? 1920 : kDefaultHeight;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Stops SDL from making mouse events out of touches. PumpEvents handles fingers itself, and each
  // tap would otherwise reach the UI twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Without the video subsystem a headless run needs no display.
  const Uint32 systems = config.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_Init(systems) != 0) {
    spdlog::error("SDL cannot start: {}", SDL_GetError());
    return false;
  }
  // Set as soon as SDL is up rather than at the end, because Shutdown does nothing without it and
  // the failures below would leave SDL running.
  sdlStarted_ = true;
  if (TTF_Init() != 0) spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);

  if (config.headless) {
    if (w > 16384 || h > 16384) {
      spdlog::error("Offscreen target {}x{} cannot be made: too large", w, h);
      return false;
    }
    auto soft = std::make_unique<SoftRenderDevice>(w, h, config.drawThreads);
    // A borrowed pointer for PixelAt. Moving the unique_ptr into device_ hands over ownership but
    // leaves the object at the same address, so it stays valid until device_ is reset.
    soft_ = soft.get();
    spdlog::info("Headless drawing into an offscreen {}x{} target ({} painting threads)", w, h, soft->threads());
    device_ = std::move(soft);
  } else {
    window_ = SDL_CreateWindow("Tavoro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      spdlog::error("Window cannot be opened: {}", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    iconPending_ = !config.icon.empty();
    const WindowDrawing drawing = ChooseWindowDrawing();
    SDL_Renderer* sdl = nullptr;
    if (drawing != WindowDrawing::kCompositor) {
      sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!sdl) spdlog::warn("No accelerated renderer ({}); drawing with the game's own compositor", SDL_GetError());
      else if (drawing == WindowDrawing::kAuto && RendersInSoftware(sdl)) {
        spdlog::info("The graphics driver draws in software; drawing with the game's own compositor");
        // Must go before the compositor asks for the window's surface: SDL does not allow a
        // renderer and a window surface on the same window.
        SDL_DestroyRenderer(sdl);
        sdl = nullptr;
      }
    }
    if (!sdl) {
      if (auto own = WindowSurfaceDevice::Create(window_, config.drawThreads)) {
        soft_ = &own->compositor();
        spdlog::info("Window {}x{} opened (the game's compositor, {} painting threads, {} video)", w, h, soft_->threads(),
                     SDL_GetCurrentVideoDriver());
        device_ = std::move(own);
      } else {
        spdlog::warn("The window has no surface to draw into ({}); trying SDL's renderers", SDL_GetError());
        // Last resort, with no flags, so SDL may pick any renderer it has, its software one
        // included.
        sdl = SDL_CreateRenderer(window_, -1, 0);
        if (!sdl) {
          spdlog::error("No renderer for the window: {}", SDL_GetError());
          return false;
        }
      }
    }
    if (sdl) {
      SDL_RendererInfo info;
      SDL_GetRendererInfo(sdl, &info);
      spdlog::info("Window {}x{} opened ({} renderer, {} video)", w, h, info.name, SDL_GetCurrentVideoDriver());
      device_ = std::make_unique<SdlRenderDevice>(sdl);
    }
  }
  // Has to follow the choice of device, since the output size comes from it and is 0x0 until then.
  UpdateViewport();

  if (config.audio && !config.headless) {
    audio_ = std::make_unique<SdlAudioDevice>();
    // Installed only once it has opened. On failure audio_ goes back to null, which is also how
    // audioOpen tells that there is no sound.
    if (audio_->Open()) IAudioDevice::Install(audio_.get());
    else audio_.reset();
  }
  if (!audio_) spdlog::info("Sound is silent");
  InstallDevice();
  return true;
}

// The callbacks capture this and read config_ when they are called, so they must not outlive the
// Platform; Shutdown removes them with Device::Reset.
void Platform::InstallDevice() {
  Device::Backend b;
  b.vibrate = [this](int ms) { Vibrate(ms); };
  b.openUrl = [this](const std::string& url) {
    if (config_.headless) {
      spdlog::info("Open URL {} (headless: not opened)", url);
      return;
    }
    spdlog::info("Open URL {}", url);
    if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("The URL cannot be opened: {}", SDL_GetError());
  };
  b.setClipboardText = [this](const std::string& text) {
    // A headless run leaves the desktop's clipboard alone; Device keeps the text.
    if (config_.headless) {
      spdlog::info("Clipboard: {} (headless: kept in the game)", text);
      return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
      spdlog::warn("The clipboard cannot take the text: {}", SDL_GetError());
      return false;
    }
    return true;
  };
  // Only kNeverSleep is told apart. Any other timeout hands the decision back to the system's own
  // screen saver settings, whatever its number.
  b.setSleepTimeout = [](int timeout) {
    if (timeout == Device::kNeverSleep) {
      SDL_DisableScreenSaver();
      spdlog::info("Screen kept awake");
    } else {
      SDL_EnableScreenSaver();
      spdlog::info("Screen may sleep");
    }
  };
  Device::Install(std::move(b));
}

void Platform::Vibrate(int ms) {
  if (!hapticTried_ && !config_.headless) {
    // Marked before the attempt, so a machine without a haptic device is probed once and not at
    // each vibration.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      // A device that cannot rumble is closed again, so a non-null haptic_ means one that was set
      // up to rumble.
      if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
  }
  // Strength runs from 0 to 1. When there is no device, or the rumble fails to start, the request
  // ends up in the log instead.
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(ms)) == 0) return;
  spdlog::info("Vibrate {} ms (no haptic device)", ms);
}

// Can be called again, or after an Init that failed midway: the flag and the null checks skip what
// is not there. The order matters, as users go before what they use: the renderer before the
// device it draws with, the device before its window, and SDL last.
void Platform::Shutdown() {
  if (!sdlStarted_) return;
  // A fullscreen or minimised window does not have the size the player chose, so the size saved
  // earlier is left as it is.
  if (window_ && !fullscreen_ && !minimized_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    RememberSize(config_.dataDir, w, h);
  }
  // Uninstalled before it is destroyed, so nobody is left with a dangling device, and only if it
  // is still the current one: a device installed by someone else stays.
  if (IAudioDevice* d = &IAudioDevice::Current(); audio_ && d == audio_.get()) IAudioDevice::Install(nullptr);
  audio_.reset();
  Device::Reset();
  renderer_.reset();
  rendererWorld_ = nullptr;
  if (haptic_) SDL_HapticClose(haptic_);
  haptic_ = nullptr;
  device_.reset();
  soft_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  sdlStarted_ = false;
}

void Platform::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (device_) device_->OutputSize(w, h);
}

bool Platform::audioOpen() const { return audio_ != nullptr; }

// Runs on size events and again before each drawing, so the picture and the pointer mapping follow
// the output even when no event announced a change.
void Platform::UpdateViewport() {
  int w, h;
  OutputSize(w, h);
  viewport_ = Viewport::Fit(w, h);
}

Vec2 Platform::WindowToCanvas(float x, float y) const {
  // Window events come in points; a high-DPI output has more pixels.
  float sx = 1, sy = 1;
  // For a 540x960 window with a 1080x1920 output the scale is 2, so a click at (100, 50) becomes
  // pixel (200, 100) before the viewport maps it to the canvas. A window reporting a zero side
  // keeps scale 1 and avoids the division.
  if (window_) {
    int ww, wh, ow, oh;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(ow) / ww;
      sy = static_cast<float>(oh) / wh;
    }
  }
  return viewport_.PixelToCanvas({x * sx, y * sy});
}

void Platform::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateViewport();
}

// Empties the queue and returns true, or returns false at the first quit event, leaving later
// events unread. The caller is expected to end the run then.
bool Platform::PumpEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        // The flag makes Frame skip its work and Shutdown keep the old saved size.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) minimized_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
          minimized_ = false;
        // SDL sends this one for size changes made by the program as well as by the user, unlike
        // its RESIZED event.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          UiInput::PointerDown(world, WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          UiInput::PointerUp(world, WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          UiInput::PointerMove(world, WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        // Trackpads and fine wheels report fractions of a notch here; the whole-number fields
        // would lose slow scrolling.
        Vec2 notches{e.wheel.preciseX, e.wheel.preciseY};
#else
        Vec2 notches{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
#endif
        // With natural scrolling SDL reports the opposite sign and sets this flag, so {0, -1}
        // becomes {0, 1} and the UI sees one convention.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        UiInput::Wheel(world, WindowToCanvas(static_cast<float>(mx), static_cast<float>(my)), notches);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The UI follows one finger: the first one down, until it lifts.
        if (e.type == SDL_FINGERDOWN) {
          // If finger 7 is down, finger 9 is ignored from press to lift. Should 7 lift first, 9
          // still does nothing until it is pressed anew.
          if (fingerDown_) break;
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
        } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
          break;
        }
        int ow, oh;
        OutputSize(ow, oh);
        // Finger positions are fractions of the window from 0 to 1, so they scale straight to
        // output pixels (0.5 of 1080 is 540) and skip the points step in WindowToCanvas.
        const Vec2 p = viewport_.PixelToCanvas({e.tfinger.x * ow, e.tfinger.y * oh});
        if (e.type == SDL_FINGERDOWN) {
          UiInput::PointerDown(world, p);
        } else if (e.type == SDL_FINGERMOTION) {
          UiInput::PointerMove(world, p);
        } else {
          fingerDown_ = false;
          UiInput::PointerUp(world, p);
        }
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.keysym.sym == SDLK_F11) {
          // Holding F11 would otherwise flip the window back and forth; repeats are swallowed here
          // and the key never reaches the UI.
          if (!e.key.repeat) ToggleFullscreen();
          break;
        }
        // Held keys repeat only where repeating makes sense: deleting and scrolling.
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool repeats = sym == SDLK_BACKSPACE || sym == SDLK_UP || sym == SDLK_DOWN || sym == SDLK_LEFT ||
                             sym == SDLK_RIGHT || sym == SDLK_PAGEUP || sym == SDLK_PAGEDOWN;
        if (e.key.repeat && !repeats) break;
        // Shift+Tab steps the keyboard focus backwards: one name, as scripts write it.
        if (sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) {
          UiInput::Key("Shift+Tab");
          break;
        }
        // SDL returns an empty string for a key without a name, and such keys are dropped.
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        if (name && *name) UiInput::Key(name);
        break;
      }
      case SDL_TEXTINPUT: {
        // One character at a time (UTF-8 sequences stay whole).
        const std::string text = e.text.text;
        for (size_t i = 0; i < text.size();) {
          size_t n = 1;
          const unsigned char c = static_cast<unsigned char>(text[i]);
          // The lead byte gives the length: "a€" is 61 E2 82 AC and arrives as one byte, then
          // three. A sequence cut short at the end is harmless to the loop, because substr stops
          // at the end of the text.
          if (c >= 0xF0) n = 4;
          else if (c >= 0xE0) n = 3;
          else if (c >= 0xC0) n = 2;
          UiInput::TextInput(text.substr(i, n));
          i += n;
        }
        break;
      }
      default:
        break;
    }
  }
  return true;
}

void Platform::Draw(World& world) {
  if (!device_) return;
  // The renderer is built on one world's resources, so a different world needs a new one. The old
  // one is released first, so the two never hold their pictures at the same time.
  if (!renderer_ || rendererWorld_ != &world) {
    renderer_.reset();
    renderer_ = std::make_unique<Renderer>(*device_, world.resources());
    if (!config_.pictureCacheDir.empty()) {
      // Made once and shared with each later renderer, so changing worlds does not set up the
      // cache folder again.
      if (!pictureCache_) pictureCache_ = std::make_shared<PictureDiskCache>(config_.pictureCacheDir);
      renderer_->textures().SetDiskCache(pictureCache_);
    }
    rendererWorld_ = &world;
  }
  UpdateViewport();
  renderer_->Draw(world, viewport_);
}

void Platform::Frame(World& world) {
  // While minimised nothing is drawn or presented, so there is also no wait for the display here.
  if (minimized_ || !device_) return;
  Draw(world);
  device_->Present();
  // The icon waits for the first picture: nobody sees it before the window has content, and
  // rasterising it ahead of that only delays the first frame.
  if (iconPending_) SetIcon();
}

void Platform::SetIcon() {
  // Cleared before loading, so an icon that cannot be read is reported once and not retried every
  // frame.
  iconPending_ = false;
  const std::string file = config_.icon.string();
  SDL_Surface* icon = nullptr;
  if (config_.icon.extension() == ".svg") {
    // Taskbars and window switchers show it at 16 to 128 pixels; the drawing's own 512 would
    // take ten times as long to rasterise for nothing.
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
      // Does not close the stream, unlike the loaders with a free flag, hence the close below.
      icon = IMG_LoadSizedSVG_RW(rw, kIconSize, kIconSize);
      SDL_RWclose(rw);
    }
  } else {
    icon = IMG_Load(file.c_str());
  }
  if (!icon) {
    spdlog::warn("Window icon {} cannot be read: {}", file, IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  // SDL keeps its own copy of the icon, so this surface can go at once.
  SDL_FreeSurface(icon);
}

bool Platform::Screenshot(World& world, const std::filesystem::path& file) {
  if (!device_) return false;
  // Draws afresh and reads back without presenting, because a back buffer's content is not defined
  // once it has been presented.
  Draw(world);
  int w, h;
  OutputSize(w, h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  // The pitch goes along because SDL may pad the rows.
  bool ok = device_->ReadPixels(static_cast<uint32_t*>(shot->pixels), shot->pitch);
  if (ok) {
    std::error_code ec;
    // An error here is not reported by itself: if the folder is still missing, saving the PNG
    // fails and that is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
  }
  if (!ok) spdlog::error("Screenshot {} cannot be written: {}", file.string(), SDL_GetError());
  else spdlog::info("Screenshot {}", file.string());
  SDL_FreeSurface(shot);
  return ok;
}

// Works where the game's compositor draws, headless or in a window; with an SDL renderer the
// answer is 0.
uint32_t Platform::PixelAt(int x, int y) const {
  return soft_ ? soft_->PixelAt(x, y) : 0;
}

}  // namespace Tavoro
