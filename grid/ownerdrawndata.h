// The instance data of the owner-drawn controls (TSButton, TSBar, TSLines, TSTSay), one list
// per class in declaration order after TControl's (source/base/twindowdata.h explains the
// lists), and the state the owner-drawn button shares between all buttons.
#pragma once

#include "runtime/dataslots.h"
#include "runtime/value.h"
#include "source/core/tcontroldata.h"

namespace win {

// TSButton. Images 1 normal, 2 pressed, 3 disabled, 4 mouse over, 5 shape bitmap; each
// hBitMapN is {bitmap, palette} or 0. TWindow's aControls is the button's unused aControls.
#define TSBUTTON_DATA(X) \
    X(aHotSpot, array) X(bAction, any) X(bMenu, any) X(bBitmapHeight, any) X(bBitmapWidth, any) X(bAnim, any) \
    X(hBitMap1, zero) X(hBitMap2, zero) X(hBitMap3, zero) X(hBitMap4, zero) X(hBitMap5, zero) \
    X(cBitMap1, character) X(cBitMap2, character) X(cBitMap3, character) X(cBitMap4, character) \
    X(cBitMap5, character) X(cAccel, any) X(cTipTool, any) X(lBtnUp, logicalFalse) X(lBtnDown, logicalFalse) \
    X(lOpaque, logicalFalse) X(lGroup, logicalFalse) X(lMulti, logicalFalse) X(lWorking, logicalFalse) \
    X(lV22, logicalTrue) X(lDefault, logicalFalse) X(lAdjust, logicalFalse) X(lPressed, logicalFalse) \
    X(lSizePend, logicalFalse) X(lRepaint, logicalFalse) X(lProcessing, logicalFalse) X(lMouseOver, logicalFalse) \
    X(lMenuPress, logicalFalse) X(lPainted, logicalFalse) X(l3DMode, any) X(lWantDouble, logicalFalse) \
    X(lTranspar, logicalFalse) X(lEverPress, logicalFalse) X(lAnimated, logicalFalse) X(nClrFore, any) \
    X(nClrBack, any) X(nClrBord, any) X(nCaptPos, zero) X(nBorder, any) X(nCorner, zero) X(nWakeUp, zero) \
    X(nShape, zero) X(nRowText, any) X(nColText, any) X(nClrLight, any) X(nClrShadow, any) X(nClips, zero) \
    X(oPBrush, any)
RT_DATA_LIST(SButtonData, "TSButton", rt::dataEnd<ControlData>, TSBUTTON_DATA)

// TSBar: nMode 1 top, 2 left, 3 right, 4 bottom, 5 floating.
#define TSBAR_DATA(X) \
    X(nGroups, zero) X(nMode, zero) X(nBtnWidth, numeric) X(nBtnHeight, numeric) X(l3D, logicalFalse) \
    X(lOffice, logicalFalse) X(lCrystal, logicalFalse) X(l2007, logicalFalse)
RT_DATA_LIST(SBarData, "TSBar", rt::dataEnd<ControlData>, TSBAR_DATA)

// TSLines: aRect {row, column, row + height, column + width} in the arguments' units.
#define TSLINES_DATA(X) \
    X(aRect, any) X(lRounded, logicalFalse) X(lRepaint, logicalFalse) X(cType, character) X(cLabel, character) \
    X(nClrLite, any) X(nClrDark, any) X(nTextClr, any) X(nSAlign, zero)
RT_DATA_LIST(SLinesData, "TSLines", rt::dataEnd<ControlData>, TSLINES_DATA)

// TSTSay: aColors {text, light, shadow}; lRaised true raised, false sunken, nil flat.
#define TSTSAY_DATA(X) \
    X(aColors, any) X(aBlink, any) X(bGet, any) X(blWhen, any) X(bEnd, any) X(cPicture, any) X(lRaised, any) \
    X(lShaded, logicalFalse) X(lRepaint, logicalFalse) X(lCentered, logicalFalse) X(lRight, logicalFalse) \
    X(lWantClick, logicalFalse) X(lBlink, logicalFalse) X(lPainted, logicalFalse) X(lHidden, logicalFalse) \
    X(lMulti, logicalFalse) X(nBlinkTot, zero) X(nMaxBlink, zero) X(nClrBlink, any) X(oBlink, any)
RT_DATA_LIST(STSayData, "TSTSay", rt::dataEnd<ControlData>, TSTSAY_DATA)

}  // namespace win
