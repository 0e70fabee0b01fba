// A public variable named at the use: refused. One whose name is built at run time: allowed.
void payDate() {
    std::string date = textVar("G_FECHA");
    setPublic("CON_" + code, Value());
}
