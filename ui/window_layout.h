// Where each control of the main window sits and what it shows at start-up. Places are in layout
// units of 1/1440 inch (15 to a pixel at 96 dots per inch), as the design gives them, from the
// top-left corner of the control's container; the window converts them once and never moves a
// control again. The default texts of the input boxes come from the calculation's own list.
#pragma once

#include <QRect>
#include <array>
#include <cstddef>

namespace korvane::layout {

struct Place {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int kUnitsPerPixel = 15;

constexpr QRect pixels(Place place) {
    return {place.left / kUnitsPerPixel, place.top / kUnitsPerPixel, place.width / kUnitsPerPixel,
            place.height / kUnitsPerPixel};
}

inline constexpr Place kClientArea{0, 0, 8385, 5655};

// The input frame and what it holds.
inline constexpr Place kFrame1{480, 360, 2295, 4575};
inline constexpr char16_t kFrame1Caption[] = u"基本数据输入区";

// T(0) to T(8) run down the frame 360 units apart; T(9) sits alone at its top. The inputs fill
// T(0) up to kFrameInputs - 1 in reading order and go on in the constants Text1 beside the frame;
// the other boxes of the frame start empty and are never read.
inline constexpr std::size_t kFrameInputs = 7;
inline constexpr std::array<Place, 10> kT{{
    {1080, 720, 855, 270},
    {1080, 1080, 855, 270},
    {1080, 1440, 855, 270},
    {1080, 1800, 855, 270},
    {1080, 2160, 855, 270},
    {1080, 2520, 855, 270},
    {1080, 2880, 855, 270},
    {1080, 3240, 855, 270},
    {1080, 3600, 855, 270},
    {1080, 240, 855, 270},
}};

// The captions of the two strengths are wider and start further left than the others.
inline constexpr std::array<Place, 10> kLa{{
    {360, 720, 615, 255},
    {360, 1080, 615, 255},
    {360, 1440, 615, 255},
    {360, 1800, 615, 255},
    {360, 2160, 615, 255},
    {120, 2520, 975, 255},
    {120, 2880, 975, 255},
    {360, 3240, 615, 255},
    {360, 3600, 615, 255},
    {360, 240, 615, 255},
}};
inline constexpr std::array<const char16_t*, 10> kLaCaptions{
    u"N(KN)", u"M(KN.m)", u"L(m)", u"b(mm)", u"h(mm)", u"fc(N/mm″)", u"fy(N/mm″)", u"0", u"0", u"0",
};

inline constexpr Place kNodata{1080, 4080, 855, 375};
inline constexpr char16_t kNodataCaption[] = u"清空数据";

// The four constants beside the frame.
inline constexpr std::array<Place, 4> kText1{{
    {3960, 480, 855, 270},
    {3960, 840, 855, 270},
    {3960, 1200, 855, 270},
    {3960, 1560, 855, 270},
}};
inline constexpr std::array<Place, 4> kLab{{
    {2880, 480, 975, 255},
    {2880, 840, 495, 255},
    {2880, 1200, 1095, 255},
    {2880, 1560, 1095, 255},
}};
inline constexpr std::array<const char16_t*, 4> kLabCaptions{
    u"αs (mm)",
    u"εu",
    u"Es (N/mm″)",
    u"ζb",
};

// Results, note, banner and the two empty labels in the top-left corner.
inline constexpr std::array<Place, 2> kLabel1{{
    {2880, 2040, 1935, 735},
    {2760, 3000, 2055, 735},
}};
inline constexpr Place kLabel2{0, 0, 2175, 735};
inline constexpr Place kLabel3{0, 0, 2175, 735};
inline constexpr Place kLabel4{2880, 3960, 2175, 1095};
inline constexpr Place kLabel5{5040, 3240, 3015, 1095};
inline constexpr char16_t kNoteBeforePath[] = u"软件使用说明：计算结果文件见";
inline constexpr char16_t kNoteAfterPath[] =
    u" 本软件作者不对使用者使用本软件所发生任何后果承担法律责任。";
inline constexpr int kBannerBlanks = 39;
inline constexpr char16_t kBannerName[] = u"Korvane";

inline constexpr Place kPicture1{4920, 240, 3135, 2415};

// The commands.
inline constexpr Place kCsh{5040, 4800, 1335, 735};
inline constexpr Place kJs{6840, 4800, 1215, 735};
inline constexpr Place kTs{480, 5040, 975, 495};
inline constexpr char16_t kCshCaption[] = u"初始化数据";
inline constexpr char16_t kJsCaption[] = u"计算并生成 柱子计算书";
inline constexpr char16_t kTsCaption[] = u"关闭";

}  // namespace korvane::layout
