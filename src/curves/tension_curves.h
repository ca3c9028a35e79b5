// Net-tension efficiency factor over D/W (hole diameter over lug width),
// digitised from the net-tension design chart for pin-loaded lugs under axial
// load: 21 curves on a grid of material parameters, 356 points in all.
//
// Layout. The grid has three yield ratio nodes (fty / ftu) and seven
// ductility ratio nodes (ftu / (k1 x k2)):
//
//   yield ratio      1.0, 0.8, 0.6
//   ductility ratio  0, 0.1, 0.2, 0.4, 0.6, 0.8, 1.0
//
// Each node (Y, R) has its own array kTensionY<Y>D<R>, named for the node
// with the decimal point dropped (kTensionY08D04 is yield ratio 0.8,
// ductility ratio 0.4). It holds the points of that chart curve in chart
// order, one point {D/W, factor} per line. The arrays follow the chart's
// rows: yield ratio 1.0 first, then 0.8, then 0.6; within each, ductility
// ratio ascending. kTensionCurves lists the 21 curves in the same order as
// {yield node, ductility node, points}: grid node (i, j), with i and j the
// positions in kYieldRatioNodes and kDuctilityRatioNodes, is entry i * 7 + j,
// which TensionCurve returns.
//
// Every curve starts at 0:0 and ends at 1:1, so a lookup gives 0 at or below
// D/W = 0 and 1 at or above 1. The ordinates need not rise monotonically
// (curve 1.0, 0.2 dips between D/W 0.5 and 0.66); the points stand as read.
#ifndef TARVEX_SRC_CURVES_TENSION_CURVES_H
#define TARVEX_SRC_CURVES_TENSION_CURVES_H

#include <array>
#include <cstddef>

#include "curves/curve.h"

namespace Tarvex::detail {

// Yield ratio 1.0, ductility ratio 0: 10 points.
inline constexpr std::array<CurvePoint, 10> kTensionY10D00{{
    {0.0, 0.0},
    {0.012537467, 0.19505334},
    {0.032284666, 0.39684263},
    {0.06283091, 0.5985734},
    {0.09909104, 0.770463},
    {0.13600267, 0.8976338},
    {0.16922134, 0.9638492},
    {0.18941896, 0.98948485},
    {0.20094416, 0.9934874},
    {1.0, 1.0},
}};
static_assert(kTensionY10D00.size() == 10);
static_assert(IsStrictlyAscending(kTensionY10D00));

// Yield ratio 1.0, ductility ratio 0.1: 11 points.
inline constexpr std::array<CurvePoint, 11> kTensionY10D01{{
    {0.0, 0.0},
    {0.018299032, 0.19637711},
    {0.045961384, 0.3954135},
    {0.08154926, 0.59847194},
    {0.09968036, 0.68509424},
    {0.12865612, 0.80146796},
    {0.15685596, 0.88126063},
    {0.18069679, 0.93533176},
    {0.20089854, 0.96367747},
    {0.22684735, 0.983862},
    {1.0, 1.0},
}};
static_assert(kTensionY10D01.size() == 11);
static_assert(IsStrictlyAscending(kTensionY10D01));

// Yield ratio 1.0, ductility ratio 0.2: 15 points.
inline constexpr std::array<CurvePoint, 15> kTensionY10D02{{
    {0.0, 0.0},
    {0.037015308, 0.19492066},
    {0.08699983, 0.39654607},
    {0.15642472, 0.59942114},
    {0.20050256, 0.7048729},
    {0.24888757, 0.8021713},
    {0.29795521, 0.8750758},
    {0.37581614, 0.9451143},
    {0.41111583, 0.9598281},
    {0.49895638, 0.964772},
    {0.5990234, 0.9615196},
    {0.6595001, 0.9625468},
    {0.6991091, 0.9704622},
    {0.74881786, 0.99187297},
    {1.0, 1.0},
}};
static_assert(kTensionY10D02.size() == 15);
static_assert(IsStrictlyAscending(kTensionY10D02));

// Yield ratio 1.0, ductility ratio 0.4: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY10D04{{
    {0.0, 0.0},
    {0.08813494, 0.1973536},
    {0.18706892, 0.39464867},
    {0.25854373, 0.5256972},
    {0.31050563, 0.6080711},
    {0.36965445, 0.68227595},
    {0.4129149, 0.72404677},
    {0.4575945, 0.7522598},
    {0.49794203, 0.7723662},
    {0.55630875, 0.80592513},
    {0.606752, 0.8368169},
    {0.69107157, 0.89327025},
    {0.7638577, 0.94030106},
    {0.7998919, 0.96449596},
    {0.848889, 0.99133056},
    {1.0, 1.0},
}};
static_assert(kTensionY10D04.size() == 16);
static_assert(IsStrictlyAscending(kTensionY10D04));

// Yield ratio 1.0, ductility ratio 0.6: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY10D06{{
    {0.0, 0.0},
    {0.12557164, 0.1971507},
    {0.1991565, 0.29566753},
    {0.2799428, 0.3955003},
    {0.39892927, 0.52358127},
    {0.47895417, 0.596318},
    {0.52364826, 0.634016},
    {0.5978888, 0.690524},
    {0.65699613, 0.73762894},
    {0.6988209, 0.78211755},
    {0.7305624, 0.82395077},
    {0.7709597, 0.8765772},
    {0.799809, 0.910296},
    {0.85818183, 0.9479199},
    {0.90140915, 0.9680107},
    {1.0, 1.0},
}};
static_assert(kTensionY10D06.size() == 16);
static_assert(IsStrictlyAscending(kTensionY10D06));

// Yield ratio 1.0, ductility ratio 0.8: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY10D08{{
    {0.0, 0.0},
    {0.09738009, 0.122778006},
    {0.19905698, 0.23062763},
    {0.2985492, 0.322229},
    {0.39802897, 0.40570036},
    {0.49894032, 0.48374394},
    {0.59911513, 0.5509514},
    {0.6531829, 0.5980837},
    {0.6993294, 0.64390385},
    {0.7548619, 0.7072883},
    {0.7995726, 0.7558263},
    {0.84571695, 0.8002915},
    {0.90196526, 0.86096203},
    {0.96616197, 0.9405596},
    {0.9870795, 0.9661914},
    {1.0, 1.0},
}};
static_assert(kTensionY10D08.size() == 16);
static_assert(IsStrictlyAscending(kTensionY10D08));

// Yield ratio 1.0, ductility ratio 1.0: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY10D10{{
    {0.0, 0.0},
    {0.0973552, 0.10651804},
    {0.1990093, 0.19946268},
    {0.29919034, 0.27073517},
    {0.39864522, 0.33794656},
    {0.4973636, 0.3943219},
    {0.60041195, 0.45744878},
    {0.69843113, 0.52737796},
    {0.7416812, 0.5623738},
    {0.77484804, 0.5947142},
    {0.80009145, 0.6243876},
    {0.84770054, 0.68510497},
    {0.8837865, 0.7431748},
    {0.91699064, 0.7999052},
    {0.95527375, 0.88235325},
    {1.0, 1.0},
}};
static_assert(kTensionY10D10.size() == 16);
static_assert(IsStrictlyAscending(kTensionY10D10));

// Yield ratio 0.8, ductility ratio 0: 17 points.
inline constexpr std::array<CurvePoint, 17> kTensionY08D00{{
    {0.0, 0.0},
    {0.019498982, 0.19430521},
    {0.04547485, 0.39399976},
    {0.082962535, 0.59637785},
    {0.110340506, 0.70025426},
    {0.13482681, 0.76769745},
    {0.15714344, 0.805454},
    {0.18736753, 0.8270056},
    {0.20895232, 0.8323746},
    {0.3003254, 0.8484456},
    {0.40033, 0.86045635},
    {0.5003346, 0.8724671},
    {0.5996208, 0.8871779},
    {0.69962645, 0.90188766},
    {0.80107254, 0.9206441},
    {0.89964604, 0.9528997},
    {1.0, 1.0},
}};
static_assert(kTensionY08D00.size() == 17);
static_assert(IsStrictlyAscending(kTensionY08D00));

// Yield ratio 0.8, ductility ratio 0.1: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY08D01{{
    {0.0, 0.0},
    {0.020217888, 0.1929547},
    {0.050511334, 0.3953425},
    {0.09734481, 0.58016413},
    {0.1340789, 0.6934746},
    {0.17223996, 0.7757441},
    {0.19958946, 0.80539674},
    {0.23700675, 0.8242396},
    {0.3010412, 0.83899796},
    {0.40032792, 0.85505825},
    {0.4996131, 0.86706996},
    {0.5996203, 0.8858284},
    {0.69962645, 0.90188766},
    {0.80035204, 0.91794604},
    {0.8996455, 0.9515502},
    {1.0, 1.0},
}};
static_assert(kTensionY08D01.size() == 16);
static_assert(IsStrictlyAscending(kTensionY08D01));

// Yield ratio 0.8, ductility ratio 0.2: 16 points.
inline constexpr std::array<CurvePoint, 16> kTensionY08D02{{
    {0.0, 0.0},
    {0.036764123, 0.19158286},
    {0.090798564, 0.3939386},
    {0.1649774, 0.5976167},
    {0.20025712, 0.6704434},
    {0.25424188, 0.7432449},
    {0.30029693, 0.7742218},
    {0.36433655, 0.80247533},
    {0.399593, 0.8145735},
    {0.5003196, 0.8333309},
    {0.60032576, 0.84939027},
    {0.6996146, 0.87084866},
    {0.7528597, 0.89101964},
    {0.8017914, 0.91929364},
    {0.8996466, 0.9542492},
    {1.0, 1.0},
}};
static_assert(kTensionY08D02.size() == 16);
static_assert(IsStrictlyAscending(kTensionY08D02));

// Yield ratio 0.8, ductility ratio 0.4: 14 points.
inline constexpr std::array<CurvePoint, 14> kTensionY08D04{{
    {0.0, 0.0},
    {0.04537392, 0.13084264},
    {0.099375755, 0.2481784},
    {0.17928825, 0.3951687},
    {0.26494578, 0.5151608},
    {0.334762, 0.59873706},
    {0.40025392, 0.66207635},
    {0.45134598, 0.6957455},
    {0.50099397, 0.71592134},
    {0.59957373, 0.7643712},
    {0.6995928, 0.81416863},
    {0.79961765, 0.8788108},
    {0.89964086, 0.9394044},
    {1.0, 1.0},
}};
static_assert(kTensionY08D04.size() == 14);
static_assert(IsStrictlyAscending(kTensionY08D04));

// Yield ratio 0.8, ductility ratio 0.6: 15 points.
inline constexpr std::array<CurvePoint, 15> kTensionY08D06{{
    {0.0, 0.0},
    {0.099338494, 0.15101267},
    {0.20011118, 0.2898777},
    {0.28072703, 0.3950318},
    {0.336147, 0.45838466},
    {0.40019956, 0.5203763},
    {0.45633277, 0.56753397},
    {0.5009469, 0.59311473},
    {0.5995303, 0.6510112},
    {0.6722107, 0.69949603},
    {0.74273914, 0.76417804},
    {0.80031633, 0.8248289},
    {0.85357237, 0.8733399},
    {0.8996269, 0.9029673},
    {1.0, 1.0},
}};
static_assert(kTensionY08D06.size() == 15);
static_assert(IsStrictlyAscending(kTensionY08D06));

// Yield ratio 0.8, ductility ratio 0.8: 14 points.
inline constexpr std::array<CurvePoint, 14> kTensionY08D08{{
    {0.0, 0.0},
    {0.09860717, 0.1199746},
    {0.19936742, 0.22645105},
    {0.301565, 0.328877},
    {0.4008771, 0.41106397},
    {0.5009008, 0.4730071},
    {0.5591902, 0.5147637},
    {0.64338666, 0.57672817},
    {0.70168173, 0.6333296},
    {0.7549424, 0.6939863},
    {0.8002853, 0.7438575},
    {0.85498273, 0.79911417},
    {0.9111242, 0.86786413},
    {1.0, 1.0},
}};
static_assert(kTensionY08D08.size() == 14);
static_assert(IsStrictlyAscending(kTensionY08D08));

// Yield ratio 0.8, ductility ratio 1.0: 14 points.
inline constexpr std::array<CurvePoint, 14> kTensionY08D10{{
    {0.0, 0.0},
    {0.099317275, 0.095682204},
    {0.20079127, 0.18731293},
    {0.30154273, 0.27084747},
    {0.39941078, 0.33954114},
    {0.49943352, 0.39878523},
    {0.5994588, 0.46477693},
    {0.66062593, 0.5065296},
    {0.7002051, 0.53481627},
    {0.74482495, 0.57524174},
    {0.80168533, 0.64264125},
    {0.85135144, 0.71005046},
    {0.8988635, 0.78825873},
    {1.0, 1.0},
}};
static_assert(kTensionY08D10.size() == 14);
static_assert(IsStrictlyAscending(kTensionY08D10));

// Yield ratio 0.6, ductility ratio 0: 23 points.
inline constexpr std::array<CurvePoint, 23> kTensionY06D00{{
    {0.0, 0.0},
    {0.024337867, 0.19594595},
    {0.068002865, 0.39594594},
    {0.10021475, 0.50135136},
    {0.14316392, 0.59594595},
    {0.17680745, 0.64324325},
    {0.20186113, 0.6662162},
    {0.2519685, 0.69864863},
    {0.30207586, 0.71486485},
    {0.3471725, 0.72162163},
    {0.400859, 0.7324324},
    {0.46170366, 0.7445946},
    {0.5010737, 0.7554054},
    {0.547602, 0.7662162},
    {0.60057265, 0.78243244},
    {0.6635648, 0.80135137},
    {0.70221907, 0.8175676},
    {0.76020044, 0.8391892},
    {0.80100214, 0.8554054},
    {0.8503937, 0.8783784},
    {0.8997853, 0.90675676},
    {0.95060843, 0.9459459},
    {1.0, 1.0},
}};
static_assert(kTensionY06D00.size() == 23);
static_assert(IsStrictlyAscending(kTensionY06D00));

// Yield ratio 0.6, ductility ratio 0.1: 24 points.
inline constexpr std::array<CurvePoint, 24> kTensionY06D01{{
    {0.0, 0.0},
    {0.024337867, 0.19594595},
    {0.048675735, 0.31216216},
    {0.06728704, 0.39864865},
    {0.09949893, 0.4864865},
    {0.12670007, 0.54864866},
    {0.15748031, 0.59864867},
    {0.2011453, 0.64324325},
    {0.25340015, 0.67702705},
    {0.30279168, 0.69054055},
    {0.35146743, 0.6972973},
    {0.400859, 0.7054054},
    {0.45812455, 0.72162163},
    {0.5032212, 0.7364865},
    {0.555476, 0.75135136},
    {0.6120258, 0.77162164},
    {0.6678597, 0.7905405},
    {0.7229778, 0.81216216},
    {0.7730852, 0.8405405},
    {0.8239084, 0.86621624},
    {0.8725841, 0.89324325},
    {0.9212598, 0.92027026},
    {0.96062994, 0.9554054},
    {1.0, 1.0},
}};
static_assert(kTensionY06D01.size() == 24);
static_assert(IsStrictlyAscending(kTensionY06D01));

// Yield ratio 0.6, ductility ratio 0.2: 22 points.
inline constexpr std::array<CurvePoint, 22> kTensionY06D02{{
    {0.0, 0.0},
    {0.03722262, 0.19459459},
    {0.07229778, 0.32297298},
    {0.098783106, 0.3972973},
    {0.13672155, 0.4945946},
    {0.1789549, 0.56216216},
    {0.21045096, 0.59594595},
    {0.23979957, 0.62027025},
    {0.28990695, 0.6486486},
    {0.34073013, 0.6716216},
    {0.40014318, 0.6891892},
    {0.46170366, 0.70405406},
    {0.51968503, 0.72162163},
    {0.59985685, 0.7445946},
    {0.65998566, 0.76891893},
    {0.7100931, 0.7905405},
    {0.76521116, 0.81621623},
    {0.8110236, 0.8405405},
    {0.8539728, 0.86756754},
    {0.9026485, 0.8986486},
    {0.9513243, 0.93378377},
    {1.0, 1.0},
}};
static_assert(kTensionY06D02.size() == 22);
static_assert(IsStrictlyAscending(kTensionY06D02));

// Yield ratio 0.6, ductility ratio 0.4: 23 points.
inline constexpr std::array<CurvePoint, 23> kTensionY06D04{{
    {0.0, 0.0},
    {0.044380818, 0.12432432},
    {0.08446671, 0.20810811},
    {0.124552615, 0.28108108},
    {0.16678597, 0.35},
    {0.21403006, 0.4108108},
    {0.27272728, 0.48783785},
    {0.3142448, 0.53243244},
    {0.36220473, 0.577027},
    {0.400859, 0.6027027},
    {0.4387974, 0.6216216},
    {0.48031497, 0.62972975},
    {0.5175376, 0.64054054},
    {0.5626342, 0.6608108},
    {0.6120258, 0.68378377},
    {0.66571224, 0.71216214},
    {0.71725124, 0.7445946},
    {0.7673586, 0.77837837},
    {0.81961346, 0.81891894},
    {0.85969937, 0.8472973},
    {0.8990694, 0.8810811},
    {0.9377237, 0.9216216},
    {1.0, 1.0},
}};
static_assert(kTensionY06D04.size() == 23);
static_assert(IsStrictlyAscending(kTensionY06D04));

// Yield ratio 0.6, ductility ratio 0.6: 18 points.
inline constexpr std::array<CurvePoint, 18> kTensionY06D06{{
    {0.0, 0.0},
    {0.098783106, 0.15},
    {0.15533286, 0.23108108},
    {0.2004295, 0.29054055},
    {0.2519685, 0.3527027},
    {0.30279168, 0.4},
    {0.3793844, 0.47297296},
    {0.4337867, 0.5175676},
    {0.5010737, 0.5540541},
    {0.5640659, 0.5918919},
    {0.6392269, 0.63243246},
    {0.7015032, 0.67702705},
    {0.75805295, 0.72432435},
    {0.80100214, 0.76216215},
    {0.8568361, 0.8135135},
    {0.89835364, 0.8581081},
    {0.9413028, 0.9121622},
    {1.0, 1.0},
}};
static_assert(kTensionY06D06.size() == 18);
static_assert(IsStrictlyAscending(kTensionY06D06));

// Yield ratio 0.6, ductility ratio 0.8: 19 points.
inline constexpr std::array<CurvePoint, 19> kTensionY06D08{{
    {0.0, 0.0},
    {0.098783106, 0.11621621},
    {0.16607015, 0.19594595},
    {0.22190408, 0.25405404},
    {0.30136007, 0.32567567},
    {0.35218325, 0.3662162},
    {0.4130279, 0.40675676},
    {0.46599856, 0.44054055},
    {0.5211167, 0.47162163},
    {0.5769506, 0.50945944},
    {0.6263422, 0.54594594},
    {0.67287046, 0.58243245},
    {0.7215462, 0.6283784},
    {0.7673586, 0.67432433},
    {0.81173944, 0.72162163},
    {0.8575519, 0.77567565},
    {0.90336436, 0.83648646},
    {0.9434503, 0.8972973},
    {1.0, 1.0},
}};
static_assert(kTensionY06D08.size() == 19);
static_assert(IsStrictlyAscending(kTensionY06D08));

// Yield ratio 0.6, ductility ratio 1.0: 21 points.
inline constexpr std::array<CurvePoint, 21> kTensionY06D10{{
    {0.0, 0.0},
    {0.098783106, 0.0945946},
    {0.2004295, 0.18648648},
    {0.25984251, 0.23783784},
    {0.31209734, 0.27432433},
    {0.36005726, 0.30675676},
    {0.41016462, 0.34189188},
    {0.47315675, 0.37432432},
    {0.5146743, 0.3972973},
    {0.57050824, 0.42702702},
    {0.61632067, 0.45945945},
    {0.65998566, 0.49054053},
    {0.7050823, 0.52837837},
    {0.7508948, 0.57297295},
    {0.7859699, 0.6148649},
    {0.8210451, 0.6608108},
    {0.86614174, 0.72432435},
    {0.9005011, 0.78513515},
    {0.92913383, 0.8378378},
    {0.9627774, 0.9054054},
    {1.0, 1.0},
}};
static_assert(kTensionY06D10.size() == 21);
static_assert(IsStrictlyAscending(kTensionY06D10));

// The grid nodes, as the curves are ordered: yield ratio descending,
// ductility ratio ascending. The interpolation takes its bracket ends and
// their differences from these values.
inline constexpr std::array<double, 3> kYieldRatioNodes{1.0, 0.8, 0.6};
inline constexpr std::array<double, 7> kDuctilityRatioNodes{
    0.0, 0.1, 0.2, 0.4, 0.6, 0.8, 1.0};

// One curve of the grid with its node.
struct TensionGridCurve {
  double yield_node;
  double ductility_node;
  Curve points;
};

// The 21 curves, yield node by yield node; read-only, for the factor and for
// drawing the chart.
inline constexpr std::array<TensionGridCurve, 21> kTensionCurves{{
    {1.0, 0.0, kTensionY10D00},
    {1.0, 0.1, kTensionY10D01},
    {1.0, 0.2, kTensionY10D02},
    {1.0, 0.4, kTensionY10D04},
    {1.0, 0.6, kTensionY10D06},
    {1.0, 0.8, kTensionY10D08},
    {1.0, 1.0, kTensionY10D10},
    {0.8, 0.0, kTensionY08D00},
    {0.8, 0.1, kTensionY08D01},
    {0.8, 0.2, kTensionY08D02},
    {0.8, 0.4, kTensionY08D04},
    {0.8, 0.6, kTensionY08D06},
    {0.8, 0.8, kTensionY08D08},
    {0.8, 1.0, kTensionY08D10},
    {0.6, 0.0, kTensionY06D00},
    {0.6, 0.1, kTensionY06D01},
    {0.6, 0.2, kTensionY06D02},
    {0.6, 0.4, kTensionY06D04},
    {0.6, 0.6, kTensionY06D06},
    {0.6, 0.8, kTensionY06D08},
    {0.6, 1.0, kTensionY06D10},
}};

// The 21 curves in the same order, each with its search index.
inline constexpr std::array<IndexedCurve, 21> kTensionIndexed = [] {
  std::array<IndexedCurve, 21> indexed{};
  for (std::size_t i = 0; i < kTensionCurves.size(); ++i) {
    indexed[i] = Indexed(kTensionCurves[i].points);
  }
  return indexed;
}();
// Every curve spans D/W 0 to 1, so one position on the span serves all.
static_assert(ShareSpan(kTensionIndexed));

// The curve of grid node (kYieldRatioNodes[yield_index],
// kDuctilityRatioNodes[ductility_index]), with its index and without.
constexpr const IndexedCurve& TensionIndexedCurve(
    std::size_t yield_index, std::size_t ductility_index) noexcept {
  return kTensionIndexed[yield_index * kDuctilityRatioNodes.size() +
                         ductility_index];
}
constexpr Curve TensionCurve(std::size_t yield_index,
                             std::size_t ductility_index) noexcept {
  return TensionIndexedCurve(yield_index, ductility_index).points;
}

namespace tension_checks {

constexpr bool GridMatchesNodes() noexcept {
  for (std::size_t i = 0; i < kYieldRatioNodes.size(); ++i) {
    for (std::size_t j = 0; j < kDuctilityRatioNodes.size(); ++j) {
      const TensionGridCurve& entry =
          kTensionCurves[i * kDuctilityRatioNodes.size() + j];
      if (entry.yield_node != kYieldRatioNodes[i] ||
          entry.ductility_node != kDuctilityRatioNodes[j]) {
        return false;
      }
    }
  }
  return true;
}

constexpr bool RunsFromZeroToOne(Curve points) noexcept {
  return points.front().x == 0.0 && points.front().y == 0.0 &&
         points.back().x == 1.0 && points.back().y == 1.0;
}

constexpr bool AllCurvesRunFromZeroToOne() noexcept {
  for (const TensionGridCurve& entry : kTensionCurves) {
    if (!RunsFromZeroToOne(entry.points)) return false;
  }
  return true;
}

constexpr std::size_t TotalPoints() noexcept {
  std::size_t total = 0;
  for (const TensionGridCurve& entry : kTensionCurves) {
    total += entry.points.size();
  }
  return total;
}

}  // namespace tension_checks

static_assert(kTensionCurves.size() ==
              kYieldRatioNodes.size() * kDuctilityRatioNodes.size());
static_assert(tension_checks::GridMatchesNodes());
static_assert(tension_checks::AllCurvesRunFromZeroToOne());
static_assert(tension_checks::TotalPoints() == 356);

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TENSION_CURVES_H
