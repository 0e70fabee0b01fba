PROCEDURE Main
LOCAL e
TRY
  Sub( 1 )
CATCH e
  ? PP_ErrorMessage( e )
END
PROCEDURE Sub( n )
n := n + 'a'
