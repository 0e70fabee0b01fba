PROCEDURE Main
? "antes"
TEXT
  línea "uno" y 'dos' [x]

  IF no es código
ENDTEXT
? "después"
