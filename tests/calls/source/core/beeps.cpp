// Listed: allowed. Not listed: refused.
void beep() { rt::runtime().call("MSGBEEP", {}); }
void wait() { rt::runtime().call("WAITING", {}); }
void paint() { rt::runtime().call("METERPAINT", {}); }
