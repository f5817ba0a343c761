/*
 * Passes clipboard text, links and notices on to SDL and the toast. Failures are only printed to
 * stderr, so the caller never learns of them.
 */
#include "backends/sdl/sdl_system_services.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/render/notice_toast.h"

namespace liftload {

SdlSystemServices::SdlSystemServices(std::shared_ptr<NoticeToast> toast)
    : toast_(std::move(toast)) {}

void SdlSystemServices::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    std::cerr << "clipboard: " << SDL_GetError() << "\n";
  }
}

void SdlSystemServices::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::cerr << "not opened (not a web address): " << url << "\n";
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    std::cerr << "could not open " << url << ": " << SDL_GetError() << "\n";
  }
}

void SdlSystemServices::ShowNotice(const std::string& text) {
  if (toast_) {
    toast_->Show(text);
  }
}

bool SdlSystemServices::IsOpenableUrl(const std::string& url) {
  auto startsWith = [&url](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  if (!startsWith("https://") && !startsWith("http://") && !startsWith("mailto:")) {
    return false;
  }
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace liftload
