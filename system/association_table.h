#pragma once

#include <QString>
#include <array>

namespace qub {

// One extension that an association box registers.
struct AssociatedExtension {
    int box;                   // 0..8 the media boxes, 9..11 the boxes of the player's own files
    const char16_t* extension; // without its dot
    const char16_t* type_name;
    int icon_index;            // the kind's icon in the program's icon set
    const char16_t* mime_type; // the freedesktop type the extension stands for
    bool own_glob;             // the system's type database does not know the extension
};

inline constexpr int kAssociationBoxes = 12;
inline constexpr int kMediaAssociationBoxes = 9;
// A skin file opened with the player becomes its skin.
inline constexpr int kSkinFileBox = 9;

// The boxes' captions, in box order.
inline constexpr std::array<const char16_t*, kAssociationBoxes> kAssociationCaptions = {
    u"WAVE(*.wav)",
    u"MIDI(*.mid/*.rmi)",
    u"MPEG(*.mpg/*.mpe/*.mpeg)",
    u"MP3(*.mp3)",
    u"OGG Vorbis(*.ogg)",
    u"AVI(*.avi)",
    u"WindowsMediaFile(*.wma/*.wmv)",
    u"Mac MediaFile(*.au/*.aif/*.aiff/*.snd)",
    u"QuickTime Movie(*.mov)",
    u"QUBmpスキンファイル(*.qsf)",
    u"QUBmpスキンパッケージ(*.qzp)",
    u"圧縮ファイル(*.zip)",
};

// Types of the player's own, defined by the association of their box.
inline constexpr const char16_t* kSkinFileType = u"application/x-qubmp-skin";
inline constexpr const char16_t* kSkinPackageType = u"application/x-qubmp-skin-package";

// Every extension in box order, and within a box in the order it is registered. The Ogg box
// claims Ogg audio and Vorbis, never Ogg video.
inline constexpr std::array<AssociatedExtension, 20> kAssociatedExtensions = {{
    {0, u"wav", u"QUBmp WAVEファイル", 4, u"audio/x-wav", false},
    {1, u"mid", u"QUBmp MIDIファイル", 3, u"audio/midi", false},
    {1, u"rmi", u"QUBmp MIDIファイル", 3, u"audio/midi", true},
    {2, u"mpg", u"QUBmp MPEGファイル", 11, u"video/mpeg", false},
    {2, u"mpe", u"QUBmp MPEGファイル", 11, u"video/mpeg", false},
    {2, u"mpeg", u"QUBmp MPEGファイル", 11, u"video/mpeg", false},
    {3, u"mp3", u"QUBmp MP3ファイル", 0, u"audio/mpeg", false},
    {4, u"ogg", u"QUBmp OGG Vorbisファイル", 2, u"audio/ogg", false},
    {4, u"ogg", u"QUBmp OGG Vorbisファイル", 2, u"audio/x-vorbis+ogg", false},
    {5, u"avi", u"QUBmp AVIファイル", 9, u"video/x-msvideo", false},
    {6, u"wma", u"QUBmp WMAファイル", 5, u"audio/x-ms-wma", false},
    {6, u"wmv", u"QUBmp WMVファイル", 10, u"video/x-ms-wmv", false},
    {7, u"au", u"QUBmp AUファイル", 7, u"audio/basic", false},
    {7, u"aif", u"QUBmp AIFFファイル", 6, u"audio/x-aiff", false},
    {7, u"aiff", u"QUBmp AIFFファイル", 6, u"audio/x-aiff", false},
    {7, u"snd", u"QUBmp SNDファイル", 8, u"audio/basic", false},
    {8, u"mov", u"QUBmp MOVファイル", 12, u"video/quicktime", false},
    {9, u"qsf", u"QUBmp スキンファイル", 14, kSkinFileType, true},
    {10, u"qzp", u"QUBmp スキンパッケージファイル", 15, kSkinPackageType, true},
    {11, u"zip", u"QUBmp 圧縮ファイル", 13, u"application/zip", false},
}};

} // namespace qub
