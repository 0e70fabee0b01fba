// Listed: allowed. Not listed: refused.
void beep() { rt::runtime().call("MSGBEEP", {}); }
void paint() { rt::runtime().call("METERPAINT", {}); }
