FUNCTION Calc( cCode )
? 'empleado', cCode
RETURN 1
