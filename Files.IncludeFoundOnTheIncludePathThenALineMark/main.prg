#include "consts.ch"
SHOW TOPE
