#include "scclass.ch"
CLASS TCounter
   DATA nCount INIT 0
   DATA cName
   METHOD New( cName ) CONSTRUCTOR
   METHOD Add( n )
   METHOD Show() INLINE QOut( ::cName, ::nCount )
ENDCLASS

PROCEDURE Main
   LOCAL o := TCounter():New( "c" )
   o:Add( 2 ):Add( 3 )
   o:Show()
RETURN

METHOD New( cName ) CLASS TCounter
   ::cName := cName
RETURN Self

METHOD Add( n ) CLASS TCounter
   ::nCount += n
RETURN Self

