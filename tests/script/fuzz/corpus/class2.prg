CREATE CLASS TEmpleado INHERIT TPersona
CLASS TEmpleado FROM TPersona
   DATA nSueldo, nBono INIT 0
   VAR cCargo INIT "" READONLY
   CLASSDATA nCuenta INIT 0 SHARED
   EXPORTED:
   METHOD New( cNom, nSue ) CONSTRUCTOR
   METHOD Calcula()
   METHOD Total() INLINE ::nSueldo + ::nBono
   ACCESS Neto INLINE ::Total() * 0.9
   ASSIGN Neto( x ) INLINE ::nSueldo := x
   MESSAGE Pagar METHOD Calcula
   DELEGATE Imprime TO oRep
   ON ERROR Falla
   HIDDEN:
   DESTRUCTOR Fin
END CLASS
METHOD New( cNom, nSue ) CLASS TEmpleado
   ::Super:New( cNom )
   ::nSueldo := nSue
RETURN Self
METHOD Calcula() CLASS TEmpleado
ACCESS Neto CLASS TEmpleado
