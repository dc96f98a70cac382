// The window's picture through SDL2: the window's own pixels, or a streaming texture.
#include "hosts/sdl/sdl_picture.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/common/page_convert.h"

namespace veldrox {
namespace {

struct SdlDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

std::string sdlError(const char* what) {
    const char* detail = SDL_GetError();
    return std::string(what) + (detail != nullptr && *detail != '\0' ? ": " : "") +
           (detail != nullptr ? detail : "");
}

// Whether mixing a pixel's four bytes one by one mixes its colours: 32 bits with
// each colour in a whole byte of its own.
bool hasByteLanes(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 &&
           format.Bloss == 0 && format.Rshift % 8 == 0 && format.Gshift % 8 == 0 &&
           format.Bshift % 8 == 0;
}

PixelColours pixelColours(const SDL_PixelFormat* format, const AttributeColours& colours) {
    PixelColours pixels{};
    for (int i = 0; i < 16; ++i)
        pixels[i] = SDL_MapRGB(format, colours[i].r, colours[i].g, colours[i].b);
    return pixels;
}

SDL_Rect sdlRect(const PictureArea& area) {
    return {area.x, area.y, area.width, area.height};
}

// ---------------------------------------------------------------------------
// The window's own pixels

class WindowPixelsPicture final : public SdlPicture {
  public:
    explicit WindowPixelsPicture(SDL_Window* window) : window_(window) {}

    // Whether the window has pixels of its own to draw into.
    bool open(std::string& error) {
        if (adoptWindowSurface()) return true;
        error = sdlError("the window has no pixels to draw into");
        return false;
    }

    bool present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override {
        if (surfaceStale_ && !adoptWindowSurface()) return missed();
        SDL_Surface* target = standIn_ ? standIn_.get() : surface_;
        // The colours change seldom; their pixels are looked up only when they do.
        if (!pixelsKnown_ || colours != coloursOfPixels_) {
            pixels_ = pixelColours(target->format, colours);
            coloursOfPixels_ = colours;
            pixelsKnown_ = true;
        }
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return missed();
        auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                        area_.y * target->pitch) +
                       area_.x;
        const PagePicture::Written& written =
            picture_.update(page, pixels_, changed, origin, target->pitch / 4);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        sendToWindow(written);
        return true;
    }

    void resized() override { surfaceStale_ = true; }
    void exposed() override { resendAll_ = true; }
    bool missed() override {
        picture_.invalidate();
        return false;
    }
    SDL_Point pixelSize() override {
        if (surface_ != nullptr && !surfaceStale_) return {surface_->w, surface_->h};
        SDL_Point size{0, 0};
        SDL_GetWindowSize(window_, &size.x, &size.y);
        return size;
    }

  private:
    // Takes the window's new pixels after a change of size: black bars, and the
    // picture drawn anew at its new size.
    bool adoptWindowSurface() {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) return false;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        standIn_.reset();
        if (!hasByteLanes(*surface_->format)) {
            // A 32-bit stand-in for windows whose pixels are not 32-bit.
            standIn_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                                          SDL_PIXELFORMAT_ARGB8888));
            if (!standIn_) return false;
            SDL_SetSurfaceBlendMode(standIn_.get(), SDL_BLENDMODE_NONE);
            SDL_FillRect(standIn_.get(), nullptr, SDL_MapRGB(standIn_->format, 0, 0, 0));
        }
        area_ = pictureArea(surface_->w, surface_->h);
        picture_.setSize(area_.width, area_.height);
        pixelsKnown_ = false;
        surfaceStale_ = false;
        resendAll_ = true;
        return true;
    }

    // Sends the window only the boxes that were written, or all of it when it lost
    // what it showed.
    void sendToWindow(const PagePicture::Written& written) {
        if (resendAll_) {
            if (standIn_) SDL_BlitSurface(standIn_.get(), nullptr, surface_, nullptr);
            resendAll_ = SDL_UpdateWindowSurface(window_) != 0;
            surfaceStale_ = resendAll_;
            return;
        }
        if (written.count == 0) return;
        std::array<SDL_Rect, PagePicture::kMaxWritten> rects{};
        for (int i = 0; i < written.count; ++i) {
            const PixelBox& box = written.boxes[i];
            rects[i] = {area_.x + box.left, area_.y + box.top, box.right - box.left + 1,
                        box.bottom - box.top + 1};
            if (standIn_) SDL_BlitSurface(standIn_.get(), &rects[i], surface_, &rects[i]);
        }
        // A window resized behind our back has new pixels; they are fetched next frame.
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), written.count) != 0) {
            surfaceStale_ = true;
        }
    }

    SDL_Window* window_;
    // The window's own pixels (SDL's), which the picture is drawn straight into.
    SDL_Surface* surface_ = nullptr;
    SdlPtr<SDL_Surface> standIn_;
    PictureArea area_;
    PagePicture picture_;
    // The colours' pixels in the format of the surface drawn into, and the colours.
    PixelColours pixels_{};
    AttributeColours coloursOfPixels_{};
    bool pixelsKnown_ = false;
    // The window changed its size, so SDL has new pixels for it.
    bool surfaceStale_ = true;
    // The window lost what it showed (exposed, restored) and needs all of it again.
    bool resendAll_ = true;
};

// ---------------------------------------------------------------------------
// A streaming texture

class TexturePicture final : public SdlPicture {
  public:
    explicit TexturePicture(SDL_Window* window) : window_(window) {}

    bool open(std::string& error) {
        // The texture is drawn at its own size, pixel onto pixel; nothing is filtered.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
        if (!renderer_) {
            error = sdlError("no renderer for the window");
            return false;
        }
        if (adoptSize(pixelSize())) return true;
        error = sdlError("no texture for the picture");
        return false;
    }

    bool present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override {
        // The output's size is asked every frame: a Wayland window learns its scale
        // only once shown on an output, and may move to one of another scale.
        const SDL_Point size = pixelSize();
        if ((stale_ || size.x != outputSize_.x || size.y != outputSize_.y) && !adoptSize(size))
            return missed();
        const PagePicture::Written& written =
            picture_.update(page, argbColours(colours), changed, pixels_.data(), area_.width);
        for (const PixelBox& box : written) {
            const SDL_Rect rect{box.left, box.top, box.right - box.left + 1,
                                box.bottom - box.top + 1};
            SDL_UpdateTexture(
                texture_.get(), &rect,
                pixels_.data() + static_cast<std::ptrdiff_t>(box.top) * area_.width + box.left,
                area_.width * static_cast<int>(sizeof(std::uint32_t)));
        }
        if (written.count == 0 && !reshow_) return true;
        // A renderer's back buffer holds nothing once shown, so each frame is drawn whole.
        SDL_Renderer* renderer = renderer_.get();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect target = sdlRect(area_);
        SDL_RenderCopy(renderer, texture_.get(), nullptr, &target);
        SDL_RenderPresent(renderer);
        reshow_ = false;
        return true;
    }

    void resized() override { stale_ = true; }
    void exposed() override { reshow_ = true; }
    bool missed() override {
        picture_.invalidate();
        return false;
    }
    SDL_Point pixelSize() override {
        SDL_Point size{0, 0};
        SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
        return size;
    }

  private:
    // A texture as large as the picture in an output of that size.
    bool adoptSize(SDL_Point size) {
        const PictureArea area = pictureArea(size.x, size.y);
        if (area.width <= 0 || area.height <= 0) return false;
        if (!texture_ || area.width != area_.width || area.height != area_.height) {
            texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, area.width, area.height));
            if (!texture_) return false;
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            pixels_.assign(static_cast<std::size_t>(area.width) * area.height, 0);
            picture_.setSize(area.width, area.height);
        }
        area_ = area;
        outputSize_ = size;
        stale_ = false;
        reshow_ = true;
        return true;
    }

    SDL_Window* window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> texture_;
    // The picture as the texture holds it: PagePicture writes the changed boxes here,
    // and only those boxes are uploaded.
    std::vector<std::uint32_t> pixels_;
    PictureArea area_;
    SDL_Point outputSize_{0, 0};
    PagePicture picture_;
    // The window has a new size (or a lost renderer) and needs a texture for it.
    bool stale_ = true;
    // The window lost what it showed: it is drawn again even when nothing changed.
    bool reshow_ = true;
};

template <typename Picture>
std::unique_ptr<SdlPicture> opened(SDL_Window* window, std::string& error) {
    auto picture = std::make_unique<Picture>(window);
    if (!picture->open(error)) return nullptr;
    return picture;
}

}  // namespace

PicturePath choosePicturePath(const char* videoDriver, const char* choice) {
    if (choice != nullptr && std::strcmp(choice, "pixels") == 0) return PicturePath::WindowPixels;
    if (choice != nullptr && std::strcmp(choice, "texture") == 0) return PicturePath::Texture;
    const bool x11 = videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0;
    return x11 ? PicturePath::WindowPixels : PicturePath::Texture;
}

void preparePicturePath(PicturePath path) {
    // Drawn into the window's own pixels, SDL would otherwise route them through an
    // OpenGL texture (and load a whole GL driver, a software one where there is no
    // GPU, just to find out). A driver without pixels of its own needs that route,
    // so the hint is for the window-pixels way alone.
    if (path == PicturePath::WindowPixels) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::unique_ptr<SdlPicture> makeSdlPicture(SDL_Window* window, PicturePath path,
                                           std::string& error) {
    if (path == PicturePath::WindowPixels) return opened<WindowPixelsPicture>(window, error);
    return opened<TexturePicture>(window, error);
}

}  // namespace veldrox
