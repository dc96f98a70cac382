#pragma once
// How the SDL host puts the page in its window. Two ways, one picture: both resample
// the page with PagePicture to the window's size in pixels, so what the player sees is
// the same pixel for pixel.
//
// - Into the window's own pixels, where the video driver has a framebuffer of its own
//   (x11): no graphics library is loaded, and only the changed boxes go to the display.
// - Through a renderer's streaming texture everywhere else (Wayland has no window
//   framebuffer): only the changed boxes go into the texture, which is drawn whole,
//   between black bars, each frame that changed anything.
#include <SDL.h>

#include <memory>
#include <string>

#include "machine/host.h"

namespace veldrox {

enum class PicturePath { WindowPixels, Texture };

// The way for a video driver: the window's pixels under x11, a texture elsewhere.
// VELDROX_PRESENT=pixels or =texture in the environment chooses one for any driver.
PicturePath choosePicturePath(const char* videoDriver, const char* choice);

// What the way needs set before SDL makes the window's pixels (a hint), in order.
void preparePicturePath(PicturePath path);

class SdlPicture {
  public:
    virtual ~SdlPicture() = default;
    // Draws what changed since the last call (`changed`, and where new colours show)
    // and shows it; false when the window can show nothing at the moment (all of it
    // is drawn again at the next that it can).
    virtual bool present(const Page& page, const AttributeColours& colours,
                         const ChangedBoxes& changed) = 0;
    // A page the window could not show at all (minimised): the next is drawn whole.
    // Answers false, as present does when it cannot show one.
    virtual bool missed() = 0;
    // The window has a new size: new pixels, the picture drawn anew.
    virtual void resized() = 0;
    // The window lost what it showed: all of it goes to the display again.
    virtual void exposed() = 0;
    // The window's size in pixels, which its picture fills.
    virtual SDL_Point pixelSize() = 0;
};

// The picture of the window by the given way; nullptr with a one-line reason in
// `error` when that way cannot show one.
std::unique_ptr<SdlPicture> makeSdlPicture(SDL_Window* window, PicturePath path,
                                           std::string& error);

}  // namespace veldrox
