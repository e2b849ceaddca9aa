#pragma once
// PNG files of RGBA pixels (screenshots).
#include <string>
#include <vector>

namespace desktop {

// `bottomUp`: the first row in `rgba` is the image's last (as GL reads a frame).
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              bool bottomUp, std::string* why);
// Reads an 8-bit RGBA (or RGB) PNG, top row first.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgba,
             std::string* why);

}  // namespace desktop
