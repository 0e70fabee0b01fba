// A screen building a library object from a positional array and reading its data by hand.
void frame() {
    a[10] = colour;
    Value h = win::getData(frame, WindowData::hWnd);
}
