// The messages the extended browse's C++ sends to a browse, its columns, its rows and the
// objects it walks (table objects and other sources), each
// resolved once (runtime/selector.h): xsel::nRowSel(brw) reads a data, xsel::set_nRowSel(brw,
// {v}) assigns it, xsel::GoDown(brw) sends a method. The browse's data are declared by name
// (the window class lays them out after its control's data, the model's test class after none),
// so they are reached through these selectors rather than by slot.
#pragma once

#include "runtime/selector.h"

// Data of the browse, its columns and its rows: a read selector and an assignment selector each.
#define XBRW_DATA(X) \
    X(aArrayData) X(aCols) X(aDisplay) X(aEditListBound) X(aEditListTxt) X(aHeaders) X(aMerge) X(aOriginals) \
    X(aSelected) X(aStretchInfo) X(aValues) X(bBmpData) X(bBof) X(bBookMark) X(bChange) X(bClrFooter) \
    X(bClrHeader) X(bClrProg) X(bClrRowFocus) X(bClrSel) X(bClrSelFocus) X(bClrStd) X(bColClass) X(bEditValue) \
    X(bEof) X(bFooter) X(bGoBottom) X(bGoTop) X(bKeyChar) X(bKeyCount) X(bKeyNo) X(bLClickHeader) \
    X(bLDClickData) X(bLock) X(bOnChange) X(bOnPostEdit) X(bOnRowLeave) X(bOnSkip) X(bOnSwapCol) X(bPaintText) X(bPastEof) \
    X(bSave) X(bSeek) X(bSkip) X(bStrData) X(bUnLock) X(cAlias) X(cDataType) X(cEditKeys) X(cEditPicture) \
    X(cFooter) X(cGrpHdr) X(cHeader) X(cOrder) X(cOrdBag) X(cSeek) X(cSortOrder) X(hChecked) X(lAllowColHiding) \
    X(lAllowColReGroup) X(lAllowColSwapping) X(lAllowCopy) X(lAllowSizing) X(lAutoAppend) X(lAutoSort) \
    X(lCanPaste) X(lCaseSensitive) X(lColChangeNotify) X(lCreated) X(lEdited) X(lEditMode) X(lEnterKey2Edit) \
    X(lFastEdit) X(lFooter) X(lFormulaEdit) X(lHeader) X(lHide) X(lMergeVert) X(lProgBar) X(lRecordSelector) \
    X(lSeekWild) X(lTotal) X(nArrayAt) X(nArrayCol) X(nBrowseWidth) X(nColDividerStyle) X(nColOffset) \
    X(nColSel) X(nCount) X(nCreationOrder) X(nDataDec) X(nDataLen) X(nDataRows) X(nDataStrAlign) X(nDataType) \
    X(nDisplayCol) X(nEditType) X(nFooterHeight) X(nFooterTypeSet) X(nFreeze) X(nHeaderHeight) \
    X(nHeadStrAlign) X(nFootStrAlign) X(nKeyNo) X(nLastEditCol) X(nLastKey) X(nLen) X(nMarqueeStyle) \
    X(nMoveType) X(nPos) X(nProgTot) X(nRecNo) X(nRowDividerStyle) X(nRowHeight) X(nRowSel) X(nSaveMarq) X(nStretchCol) \
    X(nTotal) X(nTotalSq) X(nVisibleRows) X(nVScrollPos) X(nWidth) X(oBrw) X(oDbf) X(oEditGet) \
    X(bValid) X(nAlphaLevelFooter) X(nAlphaLevelHeader) X(oClient) X(nFooterType) X(bStrImage)

// Methods of the browse, its columns and its rows.
#define XBRW_METHODS(X) \
    X(AddCol) X(BookMark) X(CancelEdit) X(Change) X(CheckToggle) X(Copy) X(Edit) X(FooterStr) X(GoBottom) \
    X(GoDown) X(GoLeft) X(GoLeftMost) X(GoRight) X(GoRightMost) X(GoTop) X(GoUp) X(IsEditKey) X(KeyCount) \
    X(KeyNo) X(PageDown) X(PageUp) X(Paste) X(PostEdit) X(RecalcTotal) X(Refresh) X(RowCount) X(SameColAs) \
    X(Seek) X(Select) X(SelectCol) X(SelectedCol) X(SetOrder) X(StrData) X(Value) \
    X(Activate) X(Bof) X(BrowseWidth) X(Close) X(CreateFromCode) X(End) X(Eof) X(FieldBlock) X(GoTo) \
    X(IndexName) X(KeyGoTo) X(New) X(RecCount) X(RecNo) X(Save) X(SetArray) X(SetRDD) X(SetXBrowse) \
    X(SetoDbf) X(Skipper) X(SetColumns) X(aCellCoor) X(ToCalc) X(ToExcel) X(ClassName) X(ClpText) X(InsCol) \
    X(SumOfCols)

namespace data::xsel {

#define XBRW_DATA_SELECTOR_(name) \
    inline const rt::Selector name{#name}; \
    inline const rt::Selector set_##name{"_" #name};
XBRW_DATA(XBRW_DATA_SELECTOR_)
#undef XBRW_DATA_SELECTOR_

#define XBRW_METHOD_SELECTOR_(name) inline const rt::Selector name{#name};
XBRW_METHODS(XBRW_METHOD_SELECTOR_)
#undef XBRW_METHOD_SELECTOR_

}  // namespace data::xsel
