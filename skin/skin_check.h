#pragma once

#include "skin/skin_file.h"

#include <functional>
#include <vector>

// What a skin author needs to know about a skin file, without loading it into a window.
namespace qub {

enum class PictureStatus { Ok, Missing, Unreadable };

// Tells whether a picture file exists and decodes (the loader's picture reader).
using PictureProbe = std::function<PictureStatus(const QString& path)>;

enum class SkinVerdict {
    Loads,     // the loader applies the whole skin
    Rejected,  // not a skin file, or a newer program is needed: the default skin is loaded
    LoadError, // the loader stops with a load error and the program ends
};

struct SkinCheck {
    std::vector<SkinProblem> problems; // by line
    SkinVerdict verdict = SkinVerdict::Loads;
};

SkinCheck check_skin(const ParsedSkin& skin, const PictureProbe& probe);

} // namespace qub
